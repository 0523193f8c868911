#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/player/PlayerDataInfo.h"

/// The player's way through the maps: which maps have had their last location flattened, the
/// last location reached on each map, and whether the ending has been shown. Maps are numbered
/// from 1 as in the map table; a map is open once the map before it is cleared, or once it has
/// been reached (a save from before travel stood on one map only).
class MapsInfo final : public PlayerDataInfoOf<MapsInfo> {
public:
    std::int32_t clearedMap = 0;             ///< the highest map whose last location has fallen (0 none)
    std::vector<std::int32_t> lastLocations;  ///< element m − 1: the last location reached on map m, −1 none
    bool endingShown = false;                ///< the ending's dialog has been shown once

    /// Map 1, a map after a cleared one, or a map already reached.
    bool IsUnlocked(std::int32_t mapID) const {
        return mapID == 1 || (mapID >= 1 && mapID <= clearedMap + 1) || LastLocation(mapID) >= 0;
    }
    /// Whether mapID's last location has fallen once.
    bool IsCleared(std::int32_t mapID) const { return mapID >= 1 && mapID <= clearedMap; }
    /// The last location reached on mapID, −1 when none.
    std::int32_t LastLocation(std::int32_t mapID) const {
        const auto i = static_cast<std::size_t>(mapID - 1);
        return mapID >= 1 && i < lastLocations.size() ? lastLocations[i] : -1;
    }
    /// Notes locationID as reached on mapID (the furthest one stays).
    void Reach(std::int32_t mapID, std::int32_t locationID) {
        if (mapID < 1 || locationID < 0) return;
        const auto i = static_cast<std::size_t>(mapID - 1);
        if (lastLocations.size() <= i) lastLocations.resize(i + 1, -1);
        lastLocations[i] = std::max(lastLocations[i], locationID);
    }
    /// Notes mapID's last location as fallen.
    void Clear(std::int32_t mapID) { clearedMap = std::max(clearedMap, mapID); }

    /// A damaged count reads as nothing cleared; a damaged location as not reached.
    void CheckValue() override {
        if (clearedMap < 0) clearedMap = 0;
        for (std::int32_t& l : lastLocations) l = std::max(l, -1);
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<MapsInfo>& c) {
        c.Name("MapsInfo")
            .Field("clearedMap", &MapsInfo::clearedMap)
            .Field("lastLocations", &MapsInfo::lastLocations)
            .Field("endingShown", &MapsInfo::endingShown)
            .InheritedField("prefsKey", &MapsInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
