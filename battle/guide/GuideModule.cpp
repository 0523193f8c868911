#include "battle/guide/GuideModule.h"

#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideMask.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/CounterInfo.h"
#include "ui/framework/DialogManager.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;
using BaseFramework::UI::DialogManager;

void GuideModule::OnInit() {
    EventManager::AddEvent(EventID::GUIDE_MOVE, EventCallback<>(this, &GuideModule::OnGuideMove));
    Singleton::OnInit();
}

void GuideModule::OnGuideMove() {
    if (nextAct) nextAct();
}

void GuideModule::Analysis() {
    CounterInfo& counter = CounterInfo::instance();
    if (counter.atkPowerLevel() > 0 || counter.atkSpeedLevel() > 0 || counter.atkNumLevel() > 0)
        counter.guideStep |= STEP_UPGRADE | STEP_WATCH;
    if (counter.locationID > 0) counter.guideStep |= ALL_STEPS;
}

// Compares with the whole of step, so a combination counts as done when all its bits are set.
bool GuideModule::IsDone(std::int32_t step) const { return (CounterInfo::instance().guideStep & step) == step; }

// A step that gives way to another was not acted on: it stays to be shown at its next occasion,
// so that no step is lost to another's timing (the bar filling while the upgrade step waits, or
// gold arriving while the bomb step shows).
bool GuideModule::Point(std::int32_t step, engine::Transform* target, const std::string& hint, float size,
                        const std::vector<engine::Transform*>& keepClear, int focusType) {
    if (!target || IsDone(step) || _showing == step) return false;
    PutAway();
    GuideDialog* dialog = DialogManager::Open<GuideDialog>(LAYER);
    if (!dialog) return false;
    _showing = step;
    dialog->FoucsOn(target, focusType, true, size);
    dialog->ShowHint(hint, target, keepClear);
    dialog->onPressOutside = [] { GuideModule::instance()->Finish(); };
    SetGuideNextAction([this] { Finish(); });
    return true;
}

void GuideModule::Finish() {
    if (_showing == 0) return;
    CounterInfo::instance().guideStep |= _showing;
    PutAway();
}

void GuideModule::PutAway() {
    if (_showing == 0) return;
    _showing = 0;
    nextAct = nullptr;
    if (GuideDialog* dialog = DialogManager::GetDialog<GuideDialog>()) {
        dialog->onPressOutside = nullptr;
        dialog->Close();
    }
}

void GuideModule::OnDestory() {
    EventManager::RemoveEvent(EventID::GUIDE_MOVE, EventCallback<>(this, &GuideModule::OnGuideMove));
}
