#include "battle/achieve/AutomationModule.h"

#include <vector>

#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/SceneManager.h"
#include "battle/achieve/AchievementModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/PlayerData.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;
using GameLogic::Battle::BattleModule;

namespace {
// Whether the ladder has a level above `level` and the gold pays for it. Checked before the
// level-up, which would otherwise tell the player "not enough gold" at every frame.
template <class Bean>
bool Affordable(const std::vector<Bean>* ladder, std::int32_t level) {
    if (!ladder || level < 0 || static_cast<size_t>(level) + 1 >= ladder->size()) return false;
    return PlayerData::userInfo().IsGoldEnough(BigInt((*ladder)[static_cast<size_t>(level)].Price));
}
}  // namespace

void AutomationModule::OnInit() {
    EventManager::AddEvent(EventID::ON_UPDATE, EventCallback<>(this, &AutomationModule::OnUpdate));
    Singleton::OnInit();
}

void AutomationModule::OnDestory() {
    EventManager::RemoveEvent(EventID::ON_UPDATE, EventCallback<>(this, &AutomationModule::OnUpdate));
}

bool AutomationModule::IsActive(int s) {
    return PlayerData::automationInfo().IsOn(s) && AchievementModule::instance()->IsUnlocked(s);
}

// Only while a location is being fought: before the first delivery (the loading) there is no
// scene for a new catapult to stand in, and no button the player could have pressed either.
int AutomationModule::Run() {
    if (!SceneManager::locationSceneData || !BuildingModule::instance()->atkTargetBuildingGo.Get()) return 0;
    BattleModule* battle = BattleModule::instance();
    const CounterInfo& counter = PlayerData::counterInfo();
    int bought = 0;
    if (IsActive(AutomationInfo::POWER) && Affordable(battle->atkPowerBeanList, counter.atkPowerLevel()))
        bought += battle->AtkPowerLevelUp();
    if (IsActive(AutomationInfo::SPEED) && Affordable(battle->atkSpdBeanList, counter.atkSpeedLevel()))
        bought += battle->AtkSpeedLevelUp();
    if (IsActive(AutomationInfo::CATAPULTS) && Affordable(battle->atkNumBeanList, counter.atkNumLevel()))
        bought += battle->AtkNumLevelUp();
    return bought;
}

void AutomationModule::OnUpdate() { Run(); }
