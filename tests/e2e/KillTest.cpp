// kill -9 at random moments, a hundred times in a row on one save: every time the store opens,
// and the gold it holds is never below what the game showed four game seconds before it died
// (the autosave writes every 3 s of real time, which a headless run counts in frame steps; one
// more second for the progress lines' granularity).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "GameProcess.h"
#include "StrongContent.h"
#include "data/player/UserInfo.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/BigInt.h"

namespace {

namespace fs = std::filesystem;

TEST(Killed, AHundredKillsAtRandomMomentsKeepTheStoreAndAllButTheLastSecondsOfGold) {
    constexpr int KILLS = 100;
    const fs::path data = e2e::Scratch("kills");
    const std::string args = "--headless --dt 0.1 --seconds 100000 --data-dir " + data.string();
    std::mt19937 random(20240611);  // the same moments in every run of the test
    std::uniform_int_distribution<int> second(0, 9);
    std::uniform_int_distribution<int> startupMicros(0, 40000);
    BigInt stored(0), worstLoss(0);
    int kills = 0, saved = 0;
    long worstSeconds = 0;
    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Second 0: killed while it starts (opening the store, copying its backup, loading).
        const int at = second(random);
        e2e::Child child = e2e::Spawn(args);
        ASSERT_GT(child.pid, 0);
        ASSERT_NE(child.out, nullptr);
        std::string out;
        char line[1024];
        if (at == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(startupMicros(random)));
        } else {
            while (std::fgets(line, sizeof line, child.out)) {
                out += line;
                const std::vector<e2e::ProgressLine> parsed = e2e::ProgressLines(line);
                if (!parsed.empty() && parsed[0].second >= at) break;
            }
        }
        ::kill(child.pid, SIGKILL);
        while (std::fgets(line, sizeof line, child.out)) out += line;  // what it printed before it died
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        std::fclose(child.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << out;
        ++kills;

        engine::KeyValueStore store;
        ASSERT_TRUE(store.Open(data / "prefs.db")) << "after kill " << round;
        BigInt gold(0);
        if (store.HasKey("BePVID_UserInfo"))
            gold = BaseFramework::SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).Gold;
        store.Close();

        const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(out);
        // The run started from the save the last kill left (time away is paid from its second 2).
        if (!lines.empty()) {
            EXPECT_EQ(BigInt(lines.front().gold), stored) << out;
        }
        // Gold only grows here (nobody buys), so the save can be no poorer than any line shown
        // four seconds before the end, nor than the save the run started from.
        BigInt floor = stored;
        for (const e2e::ProgressLine& l : lines)
            if (l.second + 4 <= lines.back().second && BigInt(l.gold) > floor) floor = BigInt(l.gold);
        EXPECT_GE(gold, floor) << "the save holds " << gold.ToString() << "\n" << out;
        // The figure: game seconds from the newest line the save is as rich as, to the last line.
        for (auto l = lines.rbegin(); l != lines.rend(); ++l) {
            if (BigInt(l->gold) > gold) continue;
            worstSeconds = std::max(worstSeconds, lines.back().second - l->second);
            break;
        }
        if (!lines.empty() && BigInt(lines.back().gold) - gold > worstLoss) worstLoss = BigInt(lines.back().gold) - gold;
        if (gold > stored) ++saved;
        stored = gold;
    }
    EXPECT_EQ(kills, KILLS);
    EXPECT_GT(stored, BigInt(0)) << "no gold was ever kept";
    std::printf("kills=%d rounds_that_kept_new_gold=%d final_gold=%s worst_gold_lost=%s worst_seconds_lost=%ld\n", kills, saved,
                stored.ToString().c_str(), worstLoss.ToString().c_str(), worstSeconds);
    fs::remove_all(data);
}

}  // namespace
