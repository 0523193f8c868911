#include "app/AutoPlayer.h"

#include <array>

#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"

using BaseFramework::UI::DialogManager;

namespace {

// A button a player could press now: shown, and neither greyed out nor behind a blocking group.
bool Pressable(const engine::Button* button) {
    return button && button->GetSceneObject()->IsActiveInHierarchy() && button->IsInteractable();
}

}  // namespace

void AutoPlayer::Tick(engine::World& world, double dt) {
    engine::UISystem* ui = world.Get<engine::UISystem>();
    if (!ui) return;
    // The bot's pointer replaces the platform's, so a window's mouse cannot interleave its own
    // presses with the bot's.
    if (ui->GetPointerSource() != &_pointer) ui->SetPointerSource(&_pointer);
    // Decisions are spaced in game time, not frames, so that a run is the same at every frame
    // step coarse enough to fit a press and its release, and stay wider than the buttons' guard
    // against double taps.
    _sinceDecision += dt;
    if (_sinceDecision < THINK_INTERVAL) return;
    _sinceDecision = 0;
    Click(Choose());
}

engine::Button* AutoPlayer::Choose() const {
    // The settlement covers the main screen: while it is up it is the only thing to answer. The
    // double reward is taken once the next button shows, as a player who has read the offer
    // would; a settlement with only one working button gets that one.
    if (DialogManager::IsDialogShowing<SettleDialog>()) {
        SettleDialog* settle = DialogManager::GetDialog<SettleDialog>();
        if (!settle) return nullptr;
        engine::Button* next = settle->btnNext.Get();
        if (next && !next->GetSceneObject()->IsActiveInHierarchy()) return nullptr;
        if (Pressable(settle->btnAD.Get())) return settle->btnAD.Get();
        return Pressable(next) ? next : nullptr;
    }
    if (!DialogManager::IsDialogShowing<MainDialog>()) return nullptr;
    MainDialog* main = DialogManager::GetDialog<MainDialog>();
    if (!main) return nullptr;
    if (main->btnBombState == 2 && Pressable(main->btnBomb.Get())) return main->btnBomb.Get();
    // The cheapest upgrade the gold pays (the screen enables exactly those); on a tie the first
    // in screen order.
    const std::array<AtkBtn*, 3> upgrades{main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()};
    AtkBtn* cheapest = nullptr;
    for (AtkBtn* upgrade : upgrades) {
        if (!upgrade || upgrade->isMaxLv || !Pressable(upgrade->btn.Get())) continue;
        if (!cheapest || upgrade->price < cheapest->price) cheapest = upgrade;
    }
    return cheapest ? cheapest->btn.Get() : nullptr;
}

bool AutoPlayer::Click(engine::Button* button) {
    if (!button) return false;
    auto* rect = dynamic_cast<engine::UIRect*>(button->GetTransform());
    if (!rect) return false;
    // The UI's world space is screen pixels: the rectangle's centre is where a finger would go.
    engine::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const engine::Vec2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (centre.x < 0 || centre.y < 0 || centre.x >= static_cast<float>(engine::Screen::Width()) ||
        centre.y >= static_cast<float>(engine::Screen::Height()))
        return false;  // on another page of the view, or scrolled away
    _pointer.Click(centre);
    return true;
}
