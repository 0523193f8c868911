#include "ui/main/KeyShortcuts.h"

#include <utility>

#include "battle/guide/GuideModule.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/framework/KeyFocus.h"
#include "ui/input/ButtonLongPress.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"

using BaseFramework::UI::DialogManager;
using engine::KeyCode;

namespace {

// The member pointer picks which of the dialog's upgrades is meant; a missing dialog, upgrade or
// button gives nullptr.
engine::Button* UpgradeButton(engine::Ref<AtkBtn> MainDialog::*slot) {
    MainDialog* main = DialogManager::GetDialog<MainDialog>();
    AtkBtn* upgrade = main ? (main->*slot).Get() : nullptr;
    return upgrade ? upgrade->btn.Get() : nullptr;
}

}  // namespace

// HandleKeys polls just this list: a key added to ButtonFor alone is not polled, and one added
// here alone finds no button.
const std::vector<KeyCode>& KeyShortcuts::Keys() {
    static const std::vector<KeyCode> keys = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3,  KeyCode::Keypad1,
                                              KeyCode::Keypad2, KeyCode::Keypad3, KeyCode::B,      KeyCode::Space,
                                              KeyCode::Return,  KeyCode::KeypadEnter};
    return keys;
}

KeyShortcuts::Group KeyShortcuts::GroupOf(KeyCode key) {
    switch (key) {
        case KeyCode::B:
        case KeyCode::Space: return BOMB;
        case KeyCode::Return:
        case KeyCode::KeypadEnter: return REWARD;
        case KeyCode::F11: return FULL_SCREEN;
        case KeyCode::F12: return SCREENSHOT;
        default: return UPGRADES;
    }
}

engine::Button* KeyShortcuts::ButtonFor(KeyCode key) {
    switch (key) {
        case KeyCode::Alpha1:
        case KeyCode::Keypad1: return UpgradeButton(&MainDialog::atkPower);
        case KeyCode::Alpha2:
        case KeyCode::Keypad2: return UpgradeButton(&MainDialog::atkSpeed);
        case KeyCode::Alpha3:
        case KeyCode::Keypad3: return UpgradeButton(&MainDialog::atkNum);
        case KeyCode::B:
        case KeyCode::Space: {
            MainDialog* main = DialogManager::GetDialog<MainDialog>();
            return main ? main->btnBomb.Get() : nullptr;
        }
        case KeyCode::Return:
        case KeyCode::KeypadEnter: {
            SettleDialog* settle = DialogManager::GetDialog<SettleDialog>();
            return settle ? settle->btnNext.Get() : nullptr;
        }
        default: return nullptr;
    }
}

bool KeyShortcuts::Press(engine::World& world, KeyCode key) {
    engine::Button* button = ButtonFor(key);
    engine::UISystem* ui = engine::UISystem::For(world);
    if (!button || !ui || !button->GetSceneObject()->IsActiveInHierarchy()) return false;
    auto* rect = dynamic_cast<engine::UIRect*>(button->GetTransform());
    if (!rect) return false;
    // The UI's world space is screen pixels: the middle of the rectangle is where a finger goes.
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vec2 middle{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // The key for the button a tutorial step points at goes through the step's circle as the tap
    // does, and the step ends after the button's action, as it does for the tap. For any other
    // button the player who reaches for a key knows what to do: the step ends as it would for a
    // tap beside its circle, and the key still reaches its button rather than being swallowed.
    GuideModule* guide = GuideModule::instance();
    if (guide->Showing() != 0 && ui->ClickTargetAt(middle) != button->GetSceneObject()) guide->Finish();
    if (ui->ClickTargetAt(middle) != button->GetSceneObject()) return false;
    return ui->ClickAt(middle) == button->GetSceneObject();
}

namespace {

ButtonLongPress* LongPressOf(engine::Button* button) {
    return button ? button->GetSceneObject()->GetComponent<ButtonLongPress>() : nullptr;
}

}  // namespace

void KeyShortcuts::HandleKeys(engine::World& world) {
    // Enter on a focused button presses that button, not the settlement's reward.
    const bool enterTaken = BaseFramework::UI::KeyFocus::HandleKeys(world);
    // A key held on a button with a long press keeps pressing it as a held finger would: the key
    // going down is the tap, its hold ticks through the button's long press.
    for (KeyCode key : Keys()) {
        if (enterTaken && (key == KeyCode::Return || key == KeyCode::KeypadEnter)) continue;
        if (!IsOn(GroupOf(key))) continue;
        if (!engine::Input::GetKeyDown(key) || !Press(world, key)) continue;
        if (ButtonLongPress* hold = LongPressOf(ButtonFor(key))) hold->BeginHold();
    }
    // A hold ends once none of its button's keys is held (a key's release can be lost with the
    // window's focus, so it is not waited for).
    std::vector<std::pair<engine::Button*, bool>> buttons;  // each key's button, and whether the key is down
    for (KeyCode key : Keys()) buttons.emplace_back(ButtonFor(key), engine::Input::GetKey(key));
    for (const auto& [button, down] : buttons) {
        ButtonLongPress* hold = LongPressOf(button);
        if (!hold || !hold->HeldElsewhere()) continue;
        bool held = false;
        for (const auto& [other, otherDown] : buttons) held = held || (other == button && otherDown);
        if (!held) hold->EndHold();
    }
}
