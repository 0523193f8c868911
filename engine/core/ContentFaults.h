#pragma once
#include <optional>
#include <string>

namespace engine {

/// Content errors met by the loaders, kept even where a hook guard or a lenient caller goes on
/// after them, so that start-up can stop on a broken install. Main thread.
class ContentFaults {
public:
    /// Records a fault, "file: position: message"; the first since Clear is the one kept.
    static void Report(std::string message);
    /// The first fault since Clear, if any.
    static const std::optional<std::string>& First();
    /// Forgets the recorded fault (a session starting).
    static void Clear();
};

}  // namespace engine
