#pragma once
#include "engine/math/Math.h"

namespace engine {
class SceneObject;
class UISystem;
}  // namespace engine

/// Whether the pointer is over the UI, for code that reads raw touches (a joystick, a camera drag).
class EventSystemExtension {
public:
    /// Ray casts all UI at the screen point: with `uiObject` absent, whether anything was hit;
    /// otherwise whether `uiObject` is among the hits. False without a UI system.
    static bool IsPointerOverUIObject(engine::UISystem* eventSystem, engine::Vec2 inputPosition,
                                      const engine::SceneObject* uiObject = nullptr);
    /// False unless the primary mouse button is held or a finger touches; then whether the
    /// pointer (the mouse, on the desktop) is over the current world's UI.
    static bool IsPointerOverUIObject();
};
