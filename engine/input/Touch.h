#pragma once
#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

/// Where a finger is in its life: it touched down this frame, moved, stayed still, lifted this
/// frame, or was taken away by the system (focus lost).
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One finger (or the mouse, finger 0) during the current frame. Positions are screen pixels
/// from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;      ///< since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool fromWheel = false;  ///< one of the two fingers the mouse wheel makes up for a pinch
};

}  // namespace engine
