/*
 * Binds click and long-press callbacks to buttons. Both AddClick forms wrap the action in a
 * listener that asks AcceptClick first, so the buttons bound through them share one timestamp and
 * a click on one briefly mutes the others. AddLongPress only hands over callbacks and does not go
 * through that guard.
 */
#include "ui/ext/ButtonExtension.h"

#include "engine/scene/Clock.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "ui/input/ButtonLongPress.h"

bool ButtonExtension::AcceptClick(float now) {
    // A refused click leaves the time alone, so rapid tapping cannot prolong the mute: after an
    // accepted click at 5.00, one at 5.05 is refused and one at 5.12 passes.
    if (now - _lastBtnClickTime < CLICK_GUARD) return false;
    _lastBtnClickTime = now;
    return true;
}

void ButtonExtension::AddClick(engine::Button* button, std::function<void()> action, const std::vector<std::string>&) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([action = std::move(action)] {
        if (!AcceptClick(engine::Time::time())) return;
        if (action) action();
    });
}

void ButtonExtension::AddClick(engine::Button* button, std::function<void(engine::Button*)> action,
                               const std::vector<std::string>&) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<engine::Button> self(button);
    button->onClick.AddListener([self, action = std::move(action)] {
        if (!AcceptClick(engine::Time::time())) return;
        if (action) action(self.Get());
    });
}

void ButtonExtension::AddLongPress(ButtonLongPress* self, std::function<void(engine::SceneObject*, bool)> onLongPress,
                                   std::function<void()> pointerDown, std::function<void()> pointerUp) {
    if (!self) return;
    self->onLongPress = std::move(onLongPress);
    self->onPointerDown = std::move(pointerDown);
    self->onPointerUp = std::move(pointerUp);
}
