#pragma once
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {
class Button;
class World;
}  // namespace engine

/// The keyboard's way to the game's buttons: 1, 2 and 3 buy the three upgrades, B or Space
/// presses the bomb, Enter takes the settlement's reward. A key clicks its button exactly as a tap
/// on the button's middle would, so it does nothing when a tap would not reach the button there
/// (hidden, greyed out, not interactable, or under another dialog). A key held on a button with a
/// long press keeps pressing it at the long press's pace.
class KeyShortcuts {
public:
    KeyShortcuts() = delete;

    /// The keys that stand for a button.
    static const std::vector<engine::KeyCode>& Keys();
    /// The button a key stands for on the screens showing now, or nullptr.
    static engine::Button* ButtonFor(engine::KeyCode key);
    /// Clicks the key's button through the world's UI; true when the click reached it.
    static bool Press(engine::World& world, engine::KeyCode key);
    /// Moves and presses the keyboard focus (Tab, Enter), then presses the button of every key
    /// that went down this frame (Enter only when the focus did not take it).
    static void HandleKeys(engine::World& world);
};
