// The whole battle from a fresh save, with the strong test tables of StrongContent.h: the first
// building falls within seconds. One case plays the game in this process to watch the battle's
// calls; the other runs the real executable twice to see a restart restore the building.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "StrongContent.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/BattleSeams.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CatapultModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/UserInfo.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Clock.h"

namespace {

namespace fs = std::filesystem;
constexpr double DT = 0.02;

TEST(BattleFalls, TheBuildingFallsOnceSettlesASecondLaterAndPaysTheLandedFragments) {
    const fs::path content = e2e::StrongContent("falls_content");
    const fs::path data = e2e::Scratch("falls_data");
    AppOptions options;
    options.headless = true;
    options.dt = DT;
    options.contentDir = content.string();
    options.dataDir = data.string();
    engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    {
        GameSession session(options);
        // The seams are wired with the world; watch them from here on.
        std::vector<float> settles;
        BattleSeams::OpenSettleDialog = [&] { settles.push_back(engine::Time::time()); };
        BigInt landed(0);
        int landings = 0;
        BattleSeams::ShowGoldHud = [&](const BigInt& price, engine::Vec3) {
            landed = landed + price;
            ++landings;
        };
        std::vector<float> downs;
        int downsBefore = 0;
        const auto onState = BaseFramework::EventCallback<int>::FromCallable(&downs, [&](int state) {
            if (state == 1) downs.push_back(engine::Time::time());
        });
        BaseFramework::EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, onState);
        ASSERT_TRUE(session.Start());
        const BigInt goldBefore = UserInfo::instance().Gold;
        const BigInt rewardsBefore = AchievementModule::instance()->Paid();

        session.Step(DT);
        const BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
        ASSERT_NE(building, nullptr);
        const int full = building->AttachedFragmentCount();
        EXPECT_GT(full, 0);
        EXPECT_TRUE(downs.empty());
        // Play until the building is down, then 3 s more: the settlement and the last landings.
        int frames = 0;
        const int limit = static_cast<int>(60 / DT);
        while (downs.empty() && frames++ < limit) session.Step(DT);
        ASSERT_EQ(downs.size(), 1u) << "the building did not fall in 60 s";
        downsBefore = static_cast<int>(downs.size());
        for (int i = 0; i < static_cast<int>(3 / DT); ++i) session.Step(DT);

        EXPECT_EQ(static_cast<int>(downs.size()), downsBefore) << "BATTLE_STATE_UPDATE 1 came again";
        EXPECT_EQ(CatapultModule::instance()->battleState, 1);
        EXPECT_EQ(building->AttachedFragmentCount(), 0);
        ASSERT_EQ(settles.size(), 1u);
        EXPECT_NEAR(settles[0] - downs[0], 1.0f, DT + 1e-3f);
        EXPECT_GT(landings, 0);
        // The first building down (and the fragments) earn achievements, which pay on top.
        const BigInt rewards = AchievementModule::instance()->Paid() - rewardsBefore;
        EXPECT_EQ(UserInfo::instance().Gold, goldBefore + landed + rewards)
            << "gold " << UserInfo::instance().Gold.ToString() << ", before " << goldBefore.ToString() << ", landed "
            << landed.ToString() << " from " << landings << " fragments";
        BaseFramework::EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, onState);
        session.Shutdown();
    }
    BattleSeams::Clear();
    fs::remove_all(content);
    fs::remove_all(data);
}

TEST(BattleFalls, ARestartContinuesTheBuildingWithItsBrokenFragmentsHidden) {
    const fs::path content = e2e::StrongContent("restart_content");
    const fs::path data = e2e::Scratch("restart_data");
    const std::string args = "--headless --dt 0.02 --content " + content.string() + " --data-dir " + data.string();
    // Stopped mid-fight: the fight starts 2 s after the start and takes several seconds.
    const e2e::Outcome first = e2e::RunGame(args + " --seconds 4");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<e2e::ProgressLine> a = e2e::ProgressLines(first.out);
    ASSERT_EQ(a.size(), 4u) << first.out;
    const int full = a.front().fragments;
    const int left = a.back().fragments;
    EXPECT_EQ(a.back().battle, 0) << first.out;
    ASSERT_GT(left, 0) << "the building fell before the stop: " << first.out;
    ASSERT_LT(left, full) << "nothing broke before the stop: " << first.out;

    // Before the fight resumes (2 s after the start) the restored building is as it was left.
    const e2e::Outcome second = e2e::RunGame(args + " --seconds 1");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<e2e::ProgressLine> b = e2e::ProgressLines(second.out);
    ASSERT_EQ(b.size(), 1u) << second.out;
    EXPECT_EQ(b[0].fragments, left) << "full was " << full;
    EXPECT_EQ(b[0].location, a.back().location);
    EXPECT_EQ(b[0].gold, a.back().gold);
    fs::remove_all(content);
    fs::remove_all(data);
}

}  // namespace

namespace {

using e2e::Child;
using e2e::Spawn;

// Killed with no chance to save, the game starts again from its store as last saved: the store
// opens, and the building is as a save left it: the quit's, or a later autosave's (the kill test
// of KillTest.cpp measures how much a kill loses).
TEST(BattleFalls, KilledMidFightTheGameGoesOnFromItsLastSave) {
    const fs::path data = e2e::Scratch("kill_data");
    const std::string args = "--headless --dt 0.02 --data-dir " + data.string();
    // A first run that quits (and so saves) mid-fight.
    const e2e::Outcome first = e2e::RunGame(args + " --seconds 40");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<e2e::ProgressLine> a = e2e::ProgressLines(first.out);
    ASSERT_FALSE(a.empty());
    const int full = a.front().fragments, saved = a.back().fragments;
    ASSERT_LT(saved, full) << "nothing broke in the first run";

    // A second run, killed once it has broken more than the save holds.
    Child child = Spawn(args + " --seconds 100000");
    ASSERT_GT(child.pid, 0);
    ASSERT_NE(child.out, nullptr);
    std::string text;
    int seen = -1;
    char line[1024];
    while (std::fgets(line, sizeof line, child.out)) {
        text = line;
        const std::vector<e2e::ProgressLine> parsed = e2e::ProgressLines(text);
        if (parsed.empty()) continue;
        seen = parsed[0].fragments;
        if (seen < saved) break;
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    std::fclose(child.out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed: " << text;
    ASSERT_LT(seen, saved);

    const e2e::Outcome again = e2e::RunGame(args + " --seconds 1");
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("cannot use the save file"), std::string::npos) << again.err;
    const std::vector<e2e::ProgressLine> b = e2e::ProgressLines(again.out);
    ASSERT_EQ(b.size(), 1u) << again.out;
    EXPECT_LE(b[0].fragments, saved) << "the building as a save left it (the killed run was at " << seen << ")";
    EXPECT_GT(b[0].fragments, 0);
    EXPECT_EQ(b[0].location, a.back().location);
    fs::remove_all(data);
}

}  // namespace
