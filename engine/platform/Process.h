#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What a finished program gave back.
struct ProcessResult {
    int exitCode = 0;    ///< its exit status; 128 + the signal when a signal ended it
    std::string output;  ///< its whole standard output
    std::string error;   ///< its whole standard error
};

/// Runs `program` (a path, not looked up) with `arguments`, no terminal and no input, capturing
/// both output streams; waits for it to end. Nothing when it cannot be started.
std::optional<ProcessResult> RunProcess(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace engine
