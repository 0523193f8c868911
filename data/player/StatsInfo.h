#pragma once
#include <cstdint>

#include "data/player/PlayerDataInfo.h"
#include "data/serialize/BigIntSerial.h"
#include "numbers/BigInt.h"

/// The player's lifetime statistics, shown on the statistics page. The counting is done by
/// StatsModule from the game's events; the record only keeps the totals.
class StatsInfo final : public PlayerDataInfoOf<StatsInfo> {
public:
    double playSeconds = 0;                  ///< game seconds played (time away not counted)
    std::int64_t fragmentsBroken = 0;        ///< fragments that fell and paid their gold
    BigInt goldEarned = BigInt("0");         ///< every gold gained, time away included
    std::int32_t buildingsFlattened = 0;     ///< buildings brought down
    BigInt bestGoldPerMinute = BigInt("0");  ///< the most gold earned within any 60 s of play
    /// Whether the fall of the building now on the field has been counted: a building restored
    /// as down after a restart announces its fall again, and must not count twice.
    bool fallCounted = false;

    /// Counts never below zero; a damaged amount reads as zero.
    void CheckValue() override {
        if (!(playSeconds >= 0)) playSeconds = 0;
        if (fragmentsBroken < 0) fragmentsBroken = 0;
        if (buildingsFlattened < 0) buildingsFlattened = 0;
        goldEarned = CheckedAmount(goldEarned, "StatsInfo.goldEarned");
        bestGoldPerMinute = CheckedAmount(bestGoldPerMinute, "StatsInfo.bestGoldPerMinute");
    }

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<StatsInfo>& c) {
        c.Name("StatsInfo")
            .Field("playSeconds", &StatsInfo::playSeconds)
            .Field("fragmentsBroken", &StatsInfo::fragmentsBroken)
            .Field("goldEarned", &StatsInfo::goldEarned)
            .Field("buildingsFlattened", &StatsInfo::buildingsFlattened)
            .Field("bestGoldPerMinute", &StatsInfo::bestGoldPerMinute)
            .Field("fallCounted", &StatsInfo::fallCounted)
            .InheritedField("prefsKey", &StatsInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }
};
