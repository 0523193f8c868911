#pragma once
#include "data/player/PlayerDataInfo.h"
#include "core/util/SerialDateTime.h"

/// Three date-times kept with the player's data (the zero date-time by default); nothing in the
/// game sets them.
class TimeInfo final : public PlayerDataInfoOf<TimeInfo> {
public:
    BaseFramework::SerialDateTime lastLoginTime;
    BaseFramework::SerialDateTime lastQuitTime;
    BaseFramework::SerialDateTime lastSignTime;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<TimeInfo>& c) {
        c.Name("TimeInfo")
            .Field("lastLoginTime", &TimeInfo::lastLoginTime)
            .Field("lastQuitTime", &TimeInfo::lastQuitTime)
            .Field("lastSignTime", &TimeInfo::lastSignTime)
            .InheritedField("prefsKey", &TimeInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
