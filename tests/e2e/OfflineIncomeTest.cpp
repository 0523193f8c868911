// Time away as a player has it: the real executable quits (and saves), then starts again with its
// local clock moved by --clock-offset. The shipped tables give the income of a fresh save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "StrongContent.h"
#include "battle/BattleModule.h"
#include "battle/achieve/Achievements.h"
#include "platform/CsvUtil.h"

namespace {

using GameLogic::Battle::BattleModule;

// Row 0 of `column` in the built content's table `table` (a fresh save's levels and location).
std::string FirstRow(const std::string& table, const std::string& column) {
    const std::optional<BaseFramework::TextTable> rows = BaseFramework::CsvUtil::LoadCsv(
        e2e::ReadAll(e2e::fs::path(SIEGEWORKS_CONTENT_DIR) / "Config" / (table + ".csv")));
    if (!rows || rows->size() < 2) return {};
    for (std::size_t i = 0; i < (*rows)[0].size(); ++i)
        if ((*rows)[0][i] == column && i < (*rows)[1].size()) return (*rows)[1][i];
    return {};
}

// The offline-income lines of the run's log (each run starts a new siegeworks.log).
std::vector<std::string> IncomeLines(const e2e::fs::path& data) {
    std::vector<std::string> lines;
    std::istringstream log(e2e::ReadAll(data / "siegeworks.log"));
    for (std::string line; std::getline(log, line);)
        if (line.find("[OfflineIncome]") != std::string::npos) lines.push_back(line);
    return lines;
}

// One run: its exit, the gold at the end of its 3 s: the income is paid 2 s after the start, and the fight that starts
// with it has landed no fragment by then.
struct Restart {
    e2e::Outcome outcome;
    std::string gold;
    std::vector<std::string> income;
    BigInt rewards;  ///< the gold the achievements earned in the run paid
    std::vector<int> earned;  ///< their ids
};

// What the achievements earned in the run paid, from the log's "[Achievements] earned ID (…), paid N gold".
void ReadRewards(const e2e::fs::path& data, Restart& run) {
    static const std::regex line(R"(\[Achievements\] earned (\d+) .*, paid (\d+) gold)");
    std::istringstream log(e2e::ReadAll(data / "siegeworks.log"));
    for (std::string text; std::getline(log, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        run.earned.push_back(std::stoi(m[1]));
        run.rewards = run.rewards + BigInt(m[2].str());
    }
}

Restart Play(const std::string& args, const e2e::fs::path& data) {
    Restart run;
    run.outcome = e2e::RunGame(args);
    const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(run.outcome.out);
    if (!lines.empty()) run.gold = lines.back().gold;
    run.income = IncomeLines(data);
    ReadRewards(data, run);
    return run;
}

TEST(OfflineIncome, AnHourOfClockAwayPaysOnceAndAClockSetBackPaysNothing) {
    const e2e::fs::path data = e2e::Scratch("offline_data");
    const std::string args = "--headless --seconds 3 --data-dir " + data.string();
    using Wall = std::chrono::steady_clock;

    // A fresh save: nothing to pay at the first start; the quit stamps the leave time.
    const auto firstStart = Wall::now();
    const Restart first = Play(args, data);
    ASSERT_EQ(first.outcome.status, 0) << first.outcome.err;
    EXPECT_EQ(first.gold, "0") << first.outcome.out;
    EXPECT_TRUE(first.income.empty());

    // An hour later by the clock: the hour's volleys at the first levels, paid once.
    const Restart hour = Play(args + " --clock-offset 1", data);
    const double wall = std::chrono::duration<double>(Wall::now() - firstStart).count();
    ASSERT_EQ(hour.outcome.status, 0) << hour.outcome.err;
    ASSERT_EQ(hour.income.size(), 1u) << hour.outcome.out;
    const std::string& line = hour.income[0];
    const std::size_t at = line.find(" gold for ");
    ASSERT_NE(at, std::string::npos) << line;
    const long away = std::stol(line.substr(at + 10));
    // Whole seconds on both readings: the hour, give or take one, plus the real time the runs took.
    EXPECT_GE(away, 3599) << line;
    EXPECT_LE(away, 3601 + static_cast<long>(std::ceil(wall))) << line;
    const float atkSpd = std::stof(FirstRow("AtkSpdBean", "SpdIntervalTime"));
    const BigInt power(FirstRow("AtkPowerBean", "PowerVal"));
    const BigInt hp(FirstRow("MapBean", "HP"));
    const BigInt expected = BattleModule::OfflineIncome(static_cast<float>(away), atkSpd, power, hp);
    EXPECT_GT(expected, BigInt(0));
    // The hour away also earns its achievement (and the gold may pass a milestone); each pays
    // a few of the location's settlement rewards on top.
    EXPECT_NE(std::find(hour.earned.begin(), hour.earned.end(), Achievements::HOUR_AWAY), hour.earned.end());
    const std::vector<AchievementDef> list = Achievements::Build({});
    const auto welcome = std::find_if(list.begin(), list.end(), [](const AchievementDef& d) { return d.id == Achievements::HOUR_AWAY; });
    ASSERT_NE(welcome, list.end());
    EXPECT_FALSE(hour.rewards < Achievements::Reward(*welcome, BigInt(FirstRow("MapBean", "GoldNum"))));
    EXPECT_EQ(hour.gold, (expected + hour.rewards).ToString()) << line;
    EXPECT_NE(line.find("paid " + expected.ToString() + " gold"), std::string::npos) << line;

    // Started again at once with the same clock: the hour is not paid a second time (at most the
    // few real seconds between the runs are).
    const auto againStart = Wall::now();
    const Restart again = Play(args + " --clock-offset 1", data);
    const double gap = std::chrono::duration<double>(Wall::now() - againStart).count();
    ASSERT_EQ(again.outcome.status, 0) << again.outcome.err;
    const BigInt gained = BigInt(again.gold) - BigInt(hour.gold);
    EXPECT_FALSE(gained < BigInt(0));
    EXPECT_FALSE(BattleModule::OfflineIncome(static_cast<float>(std::ceil(gap) + 2), atkSpd, power, hp) < gained)
        << "gained " << gained.ToString() << " over " << gap << " s";

    // The device's clock again, an hour behind the last save: nothing paid, the gold unchanged,
    // and the log says why.
    const Restart back = Play(args, data);
    ASSERT_EQ(back.outcome.status, 0) << back.outcome.err;
    EXPECT_EQ(back.gold, again.gold);
    ASSERT_EQ(back.income.size(), 1u) << back.outcome.out;
    EXPECT_NE(back.income[0].find("nothing is paid"), std::string::npos) << back.income[0];
    EXPECT_NE(back.income[0].find("behind the last save"), std::string::npos) << back.income[0];
    e2e::fs::remove_all(data);
}

}  // namespace
