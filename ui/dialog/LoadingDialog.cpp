/*
 * Runs a loading screen whose bar follows a timed tween, not a measure of work done. OnCreate
 * finds the rect of the fill image and OnStart widens it over FILL_SECONDS while the battle is
 * already resumed. Each tween update turns the current width into the percentage text. Completion
 * closes the dialog, opens the main one and, if the target building still stands, raises a battle
 * state event.
 */
#include "ui/dialog/LoadingDialog.h"

#include <cmath>
#include <string>

#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/ScreenSeams.h"

void LoadingDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<LoadingDialog>("LoadingDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("imgFill", &LoadingDialog::imgFill)
        .Field("txt", &LoadingDialog::txt);
}

void LoadingDialog::OnCreate() {
    BaseDialog::OnCreate();
    // Stays null when the image's transform is not a UIRect. The tween needs this rect, and OnFill
    // is reached only through the tween.
    if (engine::UIImage* image = imgFill.Get()) rect = dynamic_cast<engine::UIRect*>(image->GetTransform());
}

void LoadingDialog::OnStart() {
    if (engine::UIImage* image = imgFill.Get()) image->GetSceneObject()->SetActive(true);
    if (engine::UIRect* r = rect.Get()) {
        // The callbacks hold a Ref and test it on each call, because the dialog can be gone before
        // the tween ends.
        engine::Ref<LoadingDialog> self(this);
        engine::Tweens::SizeDeltaX(r, FULL_WIDTH, FILL_SECONDS)
            .OnUpdate([self] {
                if (LoadingDialog* d = self.Get()) d->OnFillUpdate();
            })
            .OnComplete([self] {
                if (LoadingDialog* d = self.Get()) d->OnFill();
            });
    }
    // Shows the starting percentage at once, without waiting for the tween's first update.
    OnFillUpdate();
    GameLogic::Battle::BattleModule::instance()->ResumeFight();
}

// Width 300 gives 50 % and 301 gives 51 %. The divisor must stay a hundredth of FULL_WIDTH for the
// text to end at 100 %.
void LoadingDialog::OnFillUpdate() {
    engine::UIRect* r = rect.Get();
    engine::UIText* text = txt.Get();
    if (!r || !text) return;
    // Rounded up: the first unit of width already shows 1 %.
    const int percent = static_cast<int>(std::ceil(r->GetSizeDelta().x / 6.0f));
    text->SetText(std::to_string(percent) + "%");
}

void LoadingDialog::OnFill() {
    // The steps after this use only statics and singletons, so they do not depend on the dialog's
    // own state once it is closed.
    Close();
    ScreenSeams::Call(ScreenSeams::OpenMainDialog);
    ScreenSeams::Call(ScreenSeams::GuideAnalysis);
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    // A building found down has raised "building down" itself; its settlement follows.
    if (building && !building->CheckIFOver())
        BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
}
