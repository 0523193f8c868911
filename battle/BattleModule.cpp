#include "battle/BattleModule.h"

#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CatapultModule.h"
#include "battle/SceneManager.h"
#include "battle/TableRow.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/log/Log.h"
#include "data/config/ConfigHelper.h"
#include "data/player/CounterInfo.h"

namespace GameLogic::Battle {

void BattleModule::OnInit() {
    atkSpdBeanList = &ConfigHelper::GetConfig<AtkSpdBean>();
    atkPowerBeanList = &ConfigHelper::GetConfig<AtkPowerBean>();
    atkNumBeanList = &ConfigHelper::GetConfig<AtkNumBean>();
    mapBeanList = &ConfigHelper::GetConfig<MapBean>();
    RefreshCounterValues();
    LoadPlayerTextHud();
    Singleton<BattleModule>::OnInit();
}

void BattleModule::RefreshCounterValues() const {
    CounterInfo& counter = CounterInfo::instance();
    counter.atkPower = BigInt((*atkPowerBeanList)[TableRow::Of(counter.atkPowerLevel(), atkPowerBeanList->size(), "atkPowerLv")].PowerVal);
    counter.atkSpd = (*atkSpdBeanList)[TableRow::Of(counter.atkSpeedLevel(), atkSpdBeanList->size(), "atkSpdLv")].SpdIntervalTime;
    counter.atkNum = (*atkNumBeanList)[TableRow::Of(counter.atkNumLevel(), atkNumBeanList->size(), "atkNumLv")].NumVal;
}

void BattleModule::ResumeFight() { Deliver(CounterInfo::instance().locationID); }

void BattleModule::Deliver(std::int32_t locationID) {
    const MapBean& mapBean = GetMapBeanByLocationID(locationID);
    SceneManager::SetLocationScene(SceneManager::LoadScene(mapBean));
    BuildingModule::instance()->LoadSceneBuildData();
    CatapultModule::instance()->LoadCatapult();
}

const MapBean& BattleModule::GetMapBeanByLocationID(std::int32_t locationID) const {
    return (*mapBeanList)[TableRow::Of(locationID, mapBeanList->size(), "locationID")];
}

std::int32_t BattleModule::GetNextLocationID() const {
    const SceneData& current = *SceneManager::locationSceneData;
    const std::int32_t next = current.locationID + 1;
    if (next > static_cast<std::int32_t>(mapBeanList->size()) - 1) return current.locationID;
    const MapBean& row = (*mapBeanList)[static_cast<std::size_t>(next)];
    return row.MapID == current.mapID ? row.ID : current.locationID;
}

void BattleModule::DeliverToNextScene() {
    Deliver(GetNextLocationID());
    // The main screen's collection target follows with the screens.
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    if (building && !building->CheckIFOver())
        BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
}

void BattleModule::LoadPlayerTextHud() {
    if (BattleSeams::OpenHudDialog) BattleSeams::OpenHudDialog();
}

}  // namespace GameLogic::Battle
