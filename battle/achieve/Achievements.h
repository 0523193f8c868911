#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "numbers/BigInt.h"

class MapBean;

/// What an achievement counts.
enum class AchievementMeasure {
    Upgrades,    ///< levels bought over the three ladders
    Buildings,   ///< buildings flattened
    Fragments,   ///< fragments broken
    GoldEarned,  ///< gold earned in all
    PowerLevel,  ///< the attack-power level as the card shows it (1 in a new game)
    SpeedLevel,  ///< the attack-speed level as the card shows it
    Catapults,   ///< catapults in the row
    Bombs,       ///< times the bomb was set off
    HoursAway,   ///< the longest time away paid for, in whole hours
    MapCleared,  ///< locations of one map whose building fell
    Ending,      ///< maps cleared, out of all of them
};

/// One achievement: what earns it, what it pays and what it unlocks.
struct AchievementDef {
    std::int32_t id = 0;  ///< kept in the save: never reused for another
    AchievementMeasure measure = AchievementMeasure::Upgrades;
    double target = 1;             ///< the count that earns it
    std::int32_t mapID = 0;        ///< MapCleared: the map
    std::int32_t rewardTimes = 1;  ///< pays this many settlement rewards of the location where it is earned
    int unlocks = -1;              ///< the AutomationInfo switch it unlocks; -1 none
};

/// The counts the measures read, taken from the records at one moment.
struct AchievementFacts {
    std::int32_t upgrades = 0, buildings = 0, powerLevel = 1, speedLevel = 1, catapults = 1, bombs = 0;
    std::int32_t highestFelled = -1;  ///< the highest location whose building fell
    std::int64_t fragments = 0, awaySeconds = 0;
    double goldEarned = 0;
};

/// The achievements of the game and how far the player is towards each. The maps' own come from
/// the location table, one per map and an ending for the last, so a longer table brings its own.
class Achievements {
public:
    /// Ids of the achievements that unlock automation (and of the first ones, for tests).
    static constexpr std::int32_t FIRST_UPGRADE = 1, FIRST_BUILDING = 2, POWER_25 = 14, SPEED_25 = 17,
                                  CATAPULTS_3 = 19, FIRST_BOMB = 21, HOUR_AWAY = 23;
    /// Id of the achievement for clearing map m: MAP_BASE + m.
    static constexpr std::int32_t MAP_BASE = 100;
    /// Id of the ending: the last location of the last map felled.
    static constexpr std::int32_t ENDING = 200;
    /// The map whose clearing unlocks the auto-bomb: the second of the table.
    static constexpr int AUTO_BOMB_MAP_INDEX = 1;

    /// The list for a location table, in the order the page shows them.
    static std::vector<AchievementDef> Build(const std::vector<MapBean>& maps);
    /// How far the facts are towards def, from 0 up to def.target (never beyond).
    static double Progress(const AchievementDef& def, const AchievementFacts& facts, const std::vector<MapBean>& maps);
    /// Whether the facts earn def.
    static bool Holds(const AchievementDef& def, const AchievementFacts& facts, const std::vector<MapBean>& maps) {
        return Progress(def, facts, maps) >= def.target;
    }
    /// The gold def pays when earned at the location whose settlement reward is settlement.
    static BigInt Reward(const AchievementDef& def, const BigInt& settlement) { return settlement * def.rewardTimes; }

    /// The achievement's name and what it asks, in the player's language.
    static std::string Title(const AchievementDef& def);
    /// Title written over `out`, whose room is kept (main thread only).
    static void TitleTo(const AchievementDef& def, std::string& out);
    static std::string Description(const AchievementDef& def);

    /// Language keys: the names of the fixed ones are TITLE_BASE + id; the maps' and the ending's
    /// are templates; each measure's description is DESCRIPTION_BASE + its place in the enum.
    static constexpr int TITLE_BASE = 300, MAP_TITLE = 290, ENDING_TITLE = 291, DESCRIPTION_BASE = 270;
};
