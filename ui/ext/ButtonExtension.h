#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class ButtonLongPress;

/// Binds buttons to their actions in one line and guards the whole game against double taps: a
/// click less than CLICK_GUARD seconds of game time after the last accepted click of any button
/// bound this way is ignored. Main thread only.
class ButtonExtension {
public:
    /// The default click sound: none.
    static constexpr const char* DEF_BTN_CLICK_SOUND = "";
    /// Seconds of game time after an accepted click during which every bound button is deaf.
    static constexpr float CLICK_GUARD = 0.1f;

    /// Removes the listeners code gave the button's click, then binds `action` behind the guard.
    /// `sounds` is accepted and plays nothing.
    static void AddClick(engine::Button* button, std::function<void()> action, const std::vector<std::string>& sounds = {});
    /// The same with an action that receives the button.
    static void AddClick(engine::Button* button, std::function<void(engine::Button*)> action,
                         const std::vector<std::string>& sounds = {});

    /// Gives the press-and-hold button its three callbacks, replacing earlier ones (each may be
    /// empty). `onLongPress` receives the button's object and true for a click, false for a tick.
    static void AddLongPress(ButtonLongPress* self, std::function<void(engine::SceneObject*, bool)> onLongPress,
                             std::function<void()> pointerDown = {}, std::function<void()> pointerUp = {});

    /// Whether a click at game time `now` passes the shared guard; an accepted click moves it.
    static bool AcceptClick(float now);
    /// The game time of the last accepted click (0 at start).
    static float LastClickTime() { return _lastBtnClickTime; }
    /// Puts the guard back to its start (a new world, whose game time starts again at 0).
    static void ResetClickGuard() { _lastBtnClickTime = 0; }

private:
    static inline float _lastBtnClickTime = 0;
};
