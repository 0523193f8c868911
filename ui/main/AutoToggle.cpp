/*
 * Drives one automation switch button. The on/off flag lives in PlayerData's automation info and
 * the right to use it comes from AchievementModule; the component keeps no copy of either, and
 * Refresh reads both again to colour the button. Start, enabling, a tap and an earned achievement
 * lead to Refresh, so a flag changed elsewhere shows at the next of these.
 */
#include "ui/main/AutoToggle.h"

#include "battle/achieve/AchievementModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;

namespace {
constexpr int LABEL_KEY = 286;
constexpr engine::Color ON_COLOR{0.30f, 0.69f, 0.31f, 1};
constexpr engine::Color OFF_COLOR{0.16f, 0.20f, 0.27f, 1};
constexpr engine::Color LOCKED_COLOR{0.16f, 0.20f, 0.27f, 0.45f};
constexpr engine::Color LABEL_ON{1, 1, 1, 1};
constexpr engine::Color LABEL_LOCKED{1, 1, 1, 0.4f};
}  // namespace

void AutoToggle::Register(engine::ComponentRegistry& registry) {
    registry.Add<AutoToggle>("AutoToggle")
        .Field("which", &AutoToggle::which)
        .Field("btn", &AutoToggle::btn)
        .Field("txtLabel", &AutoToggle::txtLabel);
}

void AutoToggle::OnStart() {
    // The click handler holds a Ref instead of this, so a click arriving after the toggle is gone
    // finds null and does nothing.
    engine::Ref<AutoToggle> self(this);
    if (btn) ButtonExtension::AddClick(btn.Get(), [self] {
        if (AutoToggle* t = self.Get()) t->OnClick();
    });
    EventManager::AddEvent<int>(EventID::ACHIEVEMENT_EARNED, EventCallback<int>(this, &AutoToggle::OnAchievement));
    if (txtLabel) txtLabel->SetText(LocalizationManager::Instance().Get(LABEL_KEY));
    Refresh();
}

void AutoToggle::OnDestroy() {
    // Names the same object and method as the registration in OnStart; the two must stay matched.
    EventManager::RemoveEvent<int>(EventID::ACHIEVEMENT_EARNED, EventCallback<int>(this, &AutoToggle::OnAchievement));
}

void AutoToggle::OnEnable() { Refresh(); }

void AutoToggle::OnClick() {
    // Checked here too, since OnClick is public and can be called without the button.
    if (!AchievementModule::instance()->IsUnlocked(which)) return;
    AutomationInfo& switches = PlayerData::automationInfo();
    switches.Set(which, !switches.IsOn(which));
    Refresh();
}

void AutoToggle::Refresh() {
    const bool unlocked = AchievementModule::instance()->IsUnlocked(which);
    // A flag stored as on still shows as locked while the switch is not unlocked.
    const bool on = unlocked && PlayerData::automationInfo().IsOn(which);
    if (engine::Button* b = btn.Get()) {
        b->SetInteractable(unlocked);
        if (engine::UIImage* image = b->GetTargetImage()) image->SetColor(!unlocked ? LOCKED_COLOR : on ? ON_COLOR : OFF_COLOR);
    }
    if (txtLabel) txtLabel->SetColor(unlocked ? LABEL_ON : LABEL_LOCKED);
}

// The id is ignored: Refresh asks about this toggle's own switch whichever achievement was earned.
void AutoToggle::OnAchievement(int) { Refresh(); }
