#pragma once
#include <cstdint>
#include <string>

#include "data/player/PlayerDataInfo.h"

/// The first and the current version of the application that ran with this data. Saved when it
/// is created and when the version refresh finds a new version; not part of PlayerData::SaveAll.
class VersionInfo final : public PlayerDataInfoOf<VersionInfo> {
public:
    std::string firstVersionName;
    std::int32_t firstVersionCode = -1;  ///< -1 until the first refresh
    std::string versionName = "0.0.0";
    std::int32_t versionCode = 0;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<VersionInfo>& c) {
        c.Name("VersionInfo")
            .Field("firstVersionName", &VersionInfo::firstVersionName)
            .Field("firstVersionCode", &VersionInfo::firstVersionCode)
            .Field("versionName", &VersionInfo::versionName)
            .Field("versionCode", &VersionInfo::versionCode)
            .InheritedField("prefsKey", &VersionInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
