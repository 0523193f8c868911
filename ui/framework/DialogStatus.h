#pragma once
#include <cstdint>

namespace BaseFramework::UI {

/// Where a dialog is in its life; the values are stable (they are logged and compared as numbers).
enum class DialogStatus : int32_t {
    None = 0,     ///< not yet created, or destroyed
    Init = 1,     ///< created, never activated
    Opening = 2,  ///< activated, open animation running (or about to finish)
    Opened = 3,   ///< shown and ready; the only status in which Close() acts
    Closing = 4,  ///< closing, close animation running
    Disable = 5,  ///< its object has just been deactivated
    Closed = 6,   ///< closed
};

/// The status's name ("Opened"), for log lines and test messages.
const char* DialogStatusName(DialogStatus status);

}  // namespace BaseFramework::UI
