#pragma once
#include <cstdint>
#include <vector>

#include "core/singleton/Singleton.h"
#include "data/config/ConfigBeans.h"

class MapsInfo;

/// The maps as the player travels them: notes each delivered location as reached, a fall at a
/// map's last location as that map cleared (which opens the next), and the first fall at the
/// last location of the last map as the ending. Travel itself is BattleModule::TravelToMap.
/// Made when the battle module is; lives for the run.
class TravelModule final : public BaseFramework::Singleton<TravelModule> {
public:
    /// A map's standing on the map page.
    enum class MapState { Done, Current, Open, Locked };

    /// Listens to "BATTLE_STATE_UPDATE" and notes the saved location as reached (a save from
    /// before travel opens the map it stands on).
    void OnInit() override;
    /// Stops listening.
    void OnDestory();
    void OnBattleState(int state);  ///< "BATTLE_STATE_UPDATE": 1 is a building down

    /// Notes the location delivered as reached on its map.
    void Reached(const MapBean& location);
    /// The map ID of the location now under attack.
    std::int32_t CurrentMap() const;
    /// The map the player may travel to that is newer than any reached (the one a cleared map
    /// opened), or 0 when there is none.
    std::int32_t NewlyOpenMap() const;
    /// Where travelling to mapID arrives: its last reached location, else its first; −1 when the
    /// map is locked, absent, or the one under attack.
    std::int32_t Destination(std::int32_t mapID) const;

    /// The distinct map IDs of the table, in table order.
    static std::vector<std::int32_t> MapIDs(const std::vector<MapBean>& maps);
    /// The first and last locations of mapID; −1 when the table has none of it.
    static std::int32_t FirstLocation(const std::vector<MapBean>& maps, std::int32_t mapID);
    static std::int32_t LastLocation(const std::vector<MapBean>& maps, std::int32_t mapID);
    /// mapID's standing with `current` the map under attack.
    static MapState StateOf(const MapsInfo& record, std::int32_t mapID, std::int32_t current);

private:
    friend class BaseFramework::Singleton<TravelModule>;
    TravelModule() = default;
};
