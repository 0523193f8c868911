/*
 * Turns a dialog status into its enumerator's name; the results are string literals, so callers
 * must not free them.
 */
#include "ui/framework/DialogStatus.h"

namespace BaseFramework::UI {

const char* DialogStatusName(DialogStatus status) {
    switch (status) {
        case DialogStatus::None: return "None";
        case DialogStatus::Init: return "Init";
        case DialogStatus::Opening: return "Opening";
        case DialogStatus::Opened: return "Opened";
        case DialogStatus::Closing: return "Closing";
        case DialogStatus::Disable: return "Disable";
        case DialogStatus::Closed: return "Closed";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to DialogStatus.
    return "?";
}

}  // namespace BaseFramework::UI
