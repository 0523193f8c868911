#include "battle/achieve/Achievements.h"

#include <algorithm>
#include <charconv>

#include "core/log/Text.h"
#include "data/config/ConfigBeans.h"
#include "data/language/LocalizationManager.h"

namespace {
using M = AchievementMeasure;

// The fixed part of the list. Rewards grow with the step: a milestone a player reaches late also
// lands where settlement rewards are large, so the multiple stays small.
const AchievementDef FIXED[] = {
    {1, M::Upgrades, 1, 0, 2},
    {2, M::Buildings, 1, 0, 2},
    {3, M::Buildings, 10, 0, 3},
    {4, M::Buildings, 50, 0, 4},
    {5, M::Buildings, 200, 0, 5},
    {6, M::Fragments, 1e3, 0, 2},
    {7, M::Fragments, 1e4, 0, 3},
    {8, M::Fragments, 1e5, 0, 4},
    {9, M::Fragments, 1e6, 0, 6},
    {10, M::GoldEarned, 1e6, 0, 2},
    {11, M::GoldEarned, 1e9, 0, 3},
    {12, M::GoldEarned, 1e12, 0, 4},
    {13, M::PowerLevel, 10, 0, 2},
    {14, M::PowerLevel, 25, 0, 3, 0},  // unlocks the attack-power auto-buy
    {15, M::PowerLevel, 50, 0, 5},
    {16, M::SpeedLevel, 10, 0, 2},
    {17, M::SpeedLevel, 25, 0, 3, 1},  // unlocks the attack-speed auto-buy
    {18, M::SpeedLevel, 50, 0, 5},
    {19, M::Catapults, 3, 0, 3, 2},  // unlocks the catapult auto-buy
    {20, M::Catapults, 5, 0, 6},
    {21, M::Bombs, 1, 0, 2},
    {22, M::Bombs, 25, 0, 4},
    {23, M::HoursAway, 1, 0, 3},
};

// The maps in the order of their first row.
std::vector<std::int32_t> MapIDs(const std::vector<MapBean>& maps) {
    std::vector<std::int32_t> ids;
    for (const MapBean& bean : maps)
        if (std::find(ids.begin(), ids.end(), bean.MapID) == ids.end()) ids.push_back(bean.MapID);
    return ids;
}

// Locations of map `map` (all of them for a map id of 0 and below) whose building fell: the
// locations up to the highest felled, as the progression moves through them in table order.
double Felled(const std::vector<MapBean>& maps, std::int32_t map, std::int32_t highest) {
    double n = 0;
    for (const MapBean& bean : maps)
        if (bean.MapID == map && bean.ID <= highest) ++n;
    return n;
}

double LocationsOf(const std::vector<MapBean>& maps, std::int32_t map) {
    return static_cast<double>(std::count_if(maps.begin(), maps.end(), [map](const MapBean& b) { return b.MapID == map; }));
}
}  // namespace

std::vector<AchievementDef> Achievements::Build(const std::vector<MapBean>& maps) {
    std::vector<AchievementDef> list(std::begin(FIXED), std::end(FIXED));
    const std::vector<std::int32_t> ids = MapIDs(maps);
    for (size_t i = 0; i < ids.size(); ++i) {
        AchievementDef def{MAP_BASE + ids[i], M::MapCleared, LocationsOf(maps, ids[i]), ids[i], 5};
        if (static_cast<int>(i) == AUTO_BOMB_MAP_INDEX) def.unlocks = 3;
        list.push_back(def);
    }
    if (!ids.empty()) list.push_back({ENDING, M::Ending, static_cast<double>(ids.size()), 0, 10});
    return list;
}

double Achievements::Progress(const AchievementDef& def, const AchievementFacts& f, const std::vector<MapBean>& maps) {
    double now = 0;
    switch (def.measure) {
        case M::Upgrades: now = f.upgrades; break;
        case M::Buildings: now = f.buildings; break;
        case M::Fragments: now = static_cast<double>(f.fragments); break;
        case M::GoldEarned: now = f.goldEarned; break;
        case M::PowerLevel: now = f.powerLevel; break;
        case M::SpeedLevel: now = f.speedLevel; break;
        case M::Catapults: now = f.catapults; break;
        case M::Bombs: now = f.bombs; break;
        case M::HoursAway: now = static_cast<double>(f.awaySeconds / 3600); break;
        case M::MapCleared: now = Felled(maps, def.mapID, f.highestFelled); break;
        case M::Ending:
            // Asked every frame: each map is counted at its first row, without a list of them.
            for (auto it = maps.begin(); it != maps.end(); ++it) {
                const std::int32_t map = it->MapID;
                const bool first = std::none_of(maps.begin(), it, [map](const MapBean& b) { return b.MapID == map; });
                if (first && Felled(maps, map, f.highestFelled) >= LocationsOf(maps, map)) ++now;
            }
            break;
    }
    return std::clamp(now, 0.0, def.target);
}

std::string Achievements::Title(const AchievementDef& def) {
    std::string title;
    TitleTo(def, title);
    return title;
}

void Achievements::TitleTo(const AchievementDef& def, std::string& out) {
    const LocalizationManager& text = LocalizationManager::Instance();
    if (def.measure == M::MapCleared) {
        // The map's template is kept between calls, as the caller keeps the title.
        static std::string pattern;
        text.GetTo(MAP_TITLE, pattern);
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, def.mapID).ptr;
        const std::string_view args[] = {std::string_view(digits, static_cast<std::size_t>(end - digits))};
        BaseFramework::FormatTextTo(out, pattern, args);
    } else {
        text.GetTo(def.measure == M::Ending ? ENDING_TITLE : TITLE_BASE + def.id, out);
    }
}

std::string Achievements::Description(const AchievementDef& def) {
    // 1000 reads "1K", a trillion "1T": short enough for a row of the page.
    const std::string target = BigInt::BigInt2UnitFormat(std::to_string(static_cast<long long>(def.target)));
    return BaseFramework::Format(LocalizationManager::Instance().Get(DESCRIPTION_BASE + static_cast<int>(def.measure)), target,
                                 def.mapID);
}
