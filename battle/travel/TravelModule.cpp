#include "battle/travel/TravelModule.h"

#include <algorithm>

#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/PlayerData.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;
using GameLogic::Battle::BattleModule;

void TravelModule::OnInit() {
    EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &TravelModule::OnBattleState));
    // A save made before travel existed knows only its location: the map it stands on counts
    // as reached, and so as open.
    Reached(BattleModule::instance()->GetMapBeanByLocationID(PlayerData::counterInfo().locationID));
    Singleton::OnInit();
}

void TravelModule::OnDestory() {
    EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &TravelModule::OnBattleState));
}

void TravelModule::Reached(const MapBean& location) { PlayerData::mapsInfo().Reach(location.MapID, location.ID); }

std::int32_t TravelModule::CurrentMap() const {
    return BattleModule::instance()->GetMapBeanByLocationID(PlayerData::counterInfo().locationID).MapID;
}

// A building restored as down after a restart announces its fall again: clearing a map twice
// changes nothing, and the ending is kept as shown the moment it is asked for.
void TravelModule::OnBattleState(int state) {
    if (state != 1) return;
    const std::vector<MapBean>& maps = *BattleModule::instance()->mapBeanList;
    const MapBean& here = BattleModule::instance()->GetMapBeanByLocationID(PlayerData::counterInfo().locationID);
    if (LastLocation(maps, here.MapID) != here.ID) return;
    MapsInfo& record = PlayerData::mapsInfo();
    record.Clear(here.MapID);
    if (here.ID != static_cast<std::int32_t>(maps.size()) - 1 || record.endingShown) return;
    record.endingShown = true;
    if (BattleSeams::ShowEnding) BattleSeams::ShowEnding();
}

// Asked every frame by the map page: walks the record and the table without allocating.
std::int32_t TravelModule::NewlyOpenMap() const {
    const MapsInfo& record = PlayerData::mapsInfo();
    std::int32_t furthest = 0;
    for (std::size_t i = 0; i < record.lastLocations.size(); ++i)
        if (record.lastLocations[i] >= 0) furthest = static_cast<std::int32_t>(i) + 1;
    for (const MapBean& bean : *BattleModule::instance()->mapBeanList)
        if (bean.MapID > furthest && record.IsUnlocked(bean.MapID)) return bean.MapID;
    return 0;
}

std::int32_t TravelModule::Destination(std::int32_t mapID) const {
    const MapsInfo& record = PlayerData::mapsInfo();
    const std::vector<MapBean>& maps = *BattleModule::instance()->mapBeanList;
    const std::int32_t first = FirstLocation(maps, mapID);
    if (first < 0 || !record.IsUnlocked(mapID) || mapID == CurrentMap()) return -1;
    const std::int32_t last = record.LastLocation(mapID);
    // A reached location that the table no longer gives to this map (new content) arrives at its start.
    const bool kept = last >= first && last <= LastLocation(maps, mapID) && maps[static_cast<std::size_t>(last)].MapID == mapID;
    return kept ? last : first;
}

std::vector<std::int32_t> TravelModule::MapIDs(const std::vector<MapBean>& maps) {
    std::vector<std::int32_t> ids;
    for (const MapBean& bean : maps)
        if (std::find(ids.begin(), ids.end(), bean.MapID) == ids.end()) ids.push_back(bean.MapID);
    return ids;
}

std::int32_t TravelModule::FirstLocation(const std::vector<MapBean>& maps, std::int32_t mapID) {
    for (const MapBean& bean : maps)
        if (bean.MapID == mapID) return bean.ID;
    return -1;
}

std::int32_t TravelModule::LastLocation(const std::vector<MapBean>& maps, std::int32_t mapID) {
    for (auto it = maps.rbegin(); it != maps.rend(); ++it)
        if (it->MapID == mapID) return it->ID;
    return -1;
}

TravelModule::MapState TravelModule::StateOf(const MapsInfo& record, std::int32_t mapID, std::int32_t current) {
    if (mapID == current) return MapState::Current;
    if (!record.IsUnlocked(mapID)) return MapState::Locked;
    return record.IsCleared(mapID) ? MapState::Done : MapState::Open;
}
