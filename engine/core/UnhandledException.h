#pragma once
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/StackTrace.h"

namespace engine {

/// The runtime's unhandled-exception event: an exception that nothing catches reaches the
/// process's terminate handler, which hands it (and the stack where it was thrown) to every
/// handler, then ends the process as the runtime would have.
class UnhandledException {
public:
    /// exception: the active exception (may be empty when terminate was called without one);
    /// stack: the frames at the throw point, innermost first.
    using Handler = std::function<void(std::exception_ptr exception, const std::vector<StackFrame>& stack)>;

    /// Installs the terminate handler on first use and adds a handler; returns its handle.
    static int AddHandler(Handler handler);
    static void RemoveHandler(int handle);

    /// What the terminate handler does before ending the process (tests call it directly).
    static void Raise(std::exception_ptr exception, const std::vector<StackFrame>& stack);
};

}  // namespace engine
