#include "ui/framework/CallbackList.h"

#include <string>

#include "core/log/Log.h"

namespace BaseFramework::UI::detail {

// A throwing callback must not leave its dialog half way through a transition, so the list goes
// on with the next one; the failure is written to the exception log with its dialog's name.
void LogCallbackException(const std::exception& e, std::string_view owner) { Log::E(e, owner); }

void LogCallbackException(std::string_view owner) {
    Log::E("Dialog", "a callback of " + std::string(owner) + " threw an unknown exception");
}

}  // namespace BaseFramework::UI::detail
