#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "data/player/PlayerDataInfo.h"

/// The first and the current version of the application that ran with this data. Saved when it
/// is created and when the version refresh finds a new version; not part of PlayerData::SaveAll.
class VersionInfo final : public PlayerDataInfoOf<VersionInfo> {
public:
    std::string firstVersionName;
    std::int32_t firstVersionCode = -1;  ///< -1 until the first refresh
    std::string versionName = "0.0.0";
    std::int32_t versionCode = 0;

    /// Once per run (the player data's first use): notes the first version ever run, and stores
    /// and saves the application's version text and build number when they changed.
    void Refresh();
    /// Stores the new name and code and saves the record.
    void OnVersionChange(const std::string& oldVersionName, std::int32_t oldVersionCode,
                         const std::string& newVersionName, std::int32_t newVersionCode);
    /// 1, 0 or -1 as version1 is above, equal to or below version2, comparing the integers
    /// between the points in order (a missing one counts as 0: "1.2" equals "1.2.0"); throws
    /// BaseFramework::FormatError for a piece that is not an integer.
    static int VersionCompare(std::string_view version1, std::string_view version2);

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<VersionInfo>& c) {
        c.Name("VersionInfo")
            .Field("firstVersionName", &VersionInfo::firstVersionName)
            .Field("firstVersionCode", &VersionInfo::firstVersionCode)
            .Field("versionName", &VersionInfo::versionName)
            .Field("versionCode", &VersionInfo::versionCode)
            .InheritedField("prefsKey", &VersionInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
