#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/player/PlayerDataInfo.h"

/// The achievements earned and the few facts they count that no other record keeps. Filled by
/// AchievementModule; a save without it reads as nothing earned.
class AchievementInfo final : public PlayerDataInfoOf<AchievementInfo> {
public:
    std::vector<std::int32_t> earned;     ///< ids of the achievements earned, in the order earned
    std::int32_t bombsPressed = 0;        ///< times the bomb was set off
    std::int64_t longestAwaySeconds = 0;  ///< the longest time away paid for
    std::int32_t highestFelled = -1;      ///< the highest location whose building fell; -1 none

    /// Whether the achievement id is earned.
    bool Has(std::int32_t id) const { return std::find(earned.begin(), earned.end(), id) != earned.end(); }

    /// A damaged record keeps what reads: counts never below their start, each id once.
    void CheckValue() override {
        std::vector<std::int32_t> once;
        for (std::int32_t id : earned)
            if (std::find(once.begin(), once.end(), id) == once.end()) once.push_back(id);
        earned = std::move(once);
        bombsPressed = std::max(bombsPressed, 0);
        longestAwaySeconds = std::max<std::int64_t>(longestAwaySeconds, 0);
        highestFelled = std::max(highestFelled, -1);
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AchievementInfo>& c) {
        c.Name("AchievementInfo")
            .Field("earned", &AchievementInfo::earned)
            .Field("bombsPressed", &AchievementInfo::bombsPressed)
            .Field("longestAwaySeconds", &AchievementInfo::longestAwaySeconds)
            .Field("highestFelled", &AchievementInfo::highestFelled)
            .InheritedField("prefsKey", &AchievementInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
