/*
 * Writes the player's running totals into text fields when the page is enabled and again each time
 * REFRESH_SECONDS have passed. Both paths go through Refresh, which restarts the timer and reads
 * the values afresh from the player data.
 */
#include "ui/main/StatsPage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "battle/achieve/AchievementModule.h"
#include "data/player/PlayerData.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "numbers/DigitGroups.h"
#include "ui/tip/NumberTip.h"

void StatsPage::Register(engine::ComponentRegistry& registry) {
    registry.Add<StatsPage>("StatsPage")
        .Field("txtPlayTime", &StatsPage::txtPlayTime)
        .Field("txtFragments", &StatsPage::txtFragments)
        .Field("txtGold", &StatsPage::txtGold)
        .Field("txtBuildings", &StatsPage::txtBuildings)
        .Field("txtBestRate", &StatsPage::txtBestRate)
        .Field("txtAchievements", &StatsPage::txtAchievements);
}

std::string StatsPage::FormatPlayTime(double seconds) {
    // NaN, infinite, zero and negative times all count as 0, since converting such a double to an
    // integer could be undefined.
    const auto total = static_cast<std::int64_t>(std::isfinite(seconds) && seconds > 0 ? std::floor(seconds) : 0);
    // Shows the two largest units only: 7384 seconds gives "2h 03m", 125 gives "2m 05s" and 9
    // gives "9s".
    const std::int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buffer[48];
    if (h > 0)
        std::snprintf(buffer, sizeof buffer, "%lldh %02lldm", static_cast<long long>(h), static_cast<long long>(m));
    else if (m > 0)
        std::snprintf(buffer, sizeof buffer, "%lldm %02llds", static_cast<long long>(m), static_cast<long long>(s));
    else
        std::snprintf(buffer, sizeof buffer, "%llds", static_cast<long long>(s));
    return buffer;
}

void StatsPage::OnEnable() { Refresh(); }

// Climbs from the play time text to its row and on to the row's parent; null when a step is
// missing or that parent is not a UIRect.
engine::UIRect* StatsPage::Rows() const {
    engine::Transform* row = txtPlayTime ? txtPlayTime->GetTransform()->GetParent() : nullptr;
    return row ? dynamic_cast<engine::UIRect*>(row->GetParent()) : nullptr;
}

void StatsPage::OnUpdate() {
    // Unscaled time keeps the refresh rate independent of the game's time scale.
    _sinceRefresh += engine::Time::unscaledDeltaTime();
    if (_sinceRefresh < REFRESH_SECONDS) return;
    Refresh();
}

void StatsPage::Refresh() {
    // Reset here rather than in OnUpdate, so a refresh on enabling also starts a full interval.
    _sinceRefresh = 0;
    const StatsInfo& stats = PlayerData::statsInfo();
    if (txtPlayTime) txtPlayTime->SetText(FormatPlayTime(stats.playSeconds));
    if (txtFragments) txtFragments->SetText(DigitGroups::Group(std::to_string(stats.fragmentsBroken)));
    if (txtBuildings) txtBuildings->SetText(DigitGroups::Group(std::to_string(stats.buildingsFlattened)));
    NumberTip::Show(txtGold.Get(), stats.goldEarned);
    NumberTip::Show(txtBestRate.Get(), stats.bestGoldPerMinute);
    if (txtAchievements)
        txtAchievements->SetText(std::to_string(PlayerData::achievementInfo().earned.size()) + " / " +
                                 std::to_string(AchievementModule::instance()->List().size()));
}
