#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BaseFramework {

/// Runs a shell command line on a development host (a macOS or Windows desktop); on every other
/// platform, this Linux desktop and the game's devices included, nothing runs.
class CommandUtil {
public:
    struct CommandResult {
        std::int32_t resultCode;
        std::string output;
        std::string error;
        CommandResult(std::int32_t resultCode, std::string output, std::string error)
            : resultCode(resultCode), output(std::move(output)), error(std::move(error)) {}
    };
    /// The exit code and whole outputs of the command; (-1, "execute error", "process is null")
    /// when it cannot be started; nothing on a platform that runs no commands.
    static std::optional<CommandResult> ExecuteCommand(std::string_view command);
};

}  // namespace BaseFramework
