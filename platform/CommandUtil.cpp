#include "platform/CommandUtil.h"

#if defined(__APPLE__)
#include "engine/platform/Process.h"
#endif

namespace BaseFramework {

std::optional<CommandUtil::CommandResult> CommandUtil::ExecuteCommand([[maybe_unused]] std::string_view command) {
#if defined(__APPLE__)
    // The shell gets the command line as one argument, so its double quotes need no escaping.
    auto result = engine::RunProcess("/bin/bash", {"-c", std::string(command)});
    if (!result) return CommandResult(-1, "execute error", "process is null");
    return CommandResult(result->exitCode, std::move(result->output), std::move(result->error));
#else
    return std::nullopt;
#endif
}

}  // namespace BaseFramework
