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

    /// The groups of keys the settings switch on and off, one bit each (Esc and Tab stay on).
    enum Group : int {
        UPGRADES = 1,     ///< 1, 2, 3 (and the keypad's)
        BOMB = 2,         ///< B, Space
        REWARD = 4,       ///< Enter (the settlement's reward; it still presses a focused button)
        FULL_SCREEN = 8,  ///< F11
        SCREENSHOT = 16,  ///< F12
    };
    /// Every group, in the order the settings list them.
    static constexpr Group GROUPS[] = {UPGRADES, BOMB, REWARD, FULL_SCREEN, SCREENSHOT};
    /// Switches off the groups whose bits are set (the others on).
    static void SetGroupsOff(int bits) { _groupsOff = bits; }
    /// Whether the group's keys work.
    static bool IsOn(Group group) { return (_groupsOff & group) == 0; }
    /// The group a key of Keys() belongs to.
    static Group GroupOf(engine::KeyCode key);

    /// The keys that stand for a button.
    static const std::vector<engine::KeyCode>& Keys();
    /// The button a key stands for on the screens showing now, or nullptr.
    static engine::Button* ButtonFor(engine::KeyCode key);
    /// Clicks the key's button through the world's UI; true when the click reached it.
    static bool Press(engine::World& world, engine::KeyCode key);
    /// Moves and presses the keyboard focus (Tab, Enter), then presses the button of every key
    /// that went down this frame (Enter only when the focus did not take it).
    static void HandleKeys(engine::World& world);

private:
    static inline int _groupsOff = 0;
};
