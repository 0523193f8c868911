#pragma once
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class Button;
class SceneObject;
class World;
}  // namespace engine

namespace BaseFramework::UI {

/// The keyboard's way to every button of every dialog: Tab moves a focus (Shift+Tab back) over
/// the buttons a tap could reach now, in reading order (top to bottom, then left to right), and
/// Enter presses the focused one exactly as a tap on its middle would. The focused button wears
/// a drawn ring; the focus drops (and the ring goes) once a tap could no longer reach it. A
/// button scrolled out of a vertical scroll view is in the order too: focused, it is scrolled
/// into the view.
class KeyFocus {
public:
    KeyFocus() = delete;

    /// The ring's layout, laid over the focused button.
    static constexpr const char* RING_PATH = "PoolPrototype/FocusRing";

    /// Moves the focus on Tab, presses it on Enter; true when Enter pressed the focus this frame
    /// (the key then means nothing else).
    static bool HandleKeys(engine::World& world);
    /// The buttons a tap could reach now (shown, usable, on screen, not under another dialog),
    /// or once its scroll view brings it into view, in reading order.
    static std::vector<engine::Button*> Reachable(engine::World& world);
    /// The focused button, or nullptr.
    static engine::Button* Focused() { return _focused.Get(); }
    /// Moves the focus to `button` (nullptr: none), ring and all.
    static void FocusOn(engine::World& world, engine::Button* button);

private:
    static inline engine::Ref<engine::Button> _focused;
    static inline engine::Ref<engine::SceneObject> _ring;
};

}  // namespace BaseFramework::UI
