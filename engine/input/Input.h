#pragma once
#include "engine/input/InputState.h"

namespace engine {

/// Static reading of the current world's input state, for game code. A world without an input
/// system (a headless run) has no touches and no keys.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// The back key (Escape) went down this frame.
    static bool BackKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen pixels from the bottom-left corner.
    static Vec2 mousePosition();

    /// The state the queries read: the current world's input system's; nullptr for none.
    static InputState* Current();
};

}  // namespace engine
