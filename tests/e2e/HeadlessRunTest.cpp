#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

// A headless run: its exit status and what it printed on standard output.
e2e::Outcome Start(const std::string& args) { return e2e::RunGame(args); }

// The process id keeps test processes that run at once out of each other's folders. The folder is
// removed but not created, so the game starts with no save.
fs::path TempDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("sw_e2e_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

}  // namespace

TEST(HeadlessRun, PrintsOneLinePerSecondTheSameEveryTimeAndSavesOnQuit) {
    fs::path a = TempDir("a"), b = TempDir("b");
    e2e::Outcome first = Start("--headless --seconds 3 --dt 0.05 --data-dir " + a.string());
    e2e::Outcome second = Start("--headless --seconds 3 --dt 0.05 --data-dir " + b.string());
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    // With a step of 0.05 a game second takes 20 frames, so second 3 falls on frame 60.
    EXPECT_NE(first.out.find("t=1s frame=20 game_time=1.000"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("t=3s frame=60 game_time=3.000"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find("t=4s"), std::string::npos);

    // The quit report saved the player records into the save file made on first use.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((a / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs WHERE key LIKE 'BePVID_%'", -1, &q, nullptr);
    // count(*) gives a row even when no key matches, so the count below is the real check.
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_GE(sqlite3_column_int(q, 0), 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(HeadlessRun, BadFlagsPrintTheUsageAndExitTwo) {
    for (const char* args : {"--bogus", "--headless", "--headless --seconds x", "--headless --seconds 1 --dt 0",
                             "--window 10x", "--headless --seconds 1 --screenshot a.png"}) {
        EXPECT_EQ(Start(args).status, 2) << args;
    }
}

TEST(HeadlessRun, SaveTimesCountEveryAutosaveAndTheirThreadsCpuTime) {
    fs::path dir = TempDir("times");
    e2e::Outcome run = Start("--headless --seconds 31 --autoplay --save-times --data-dir " + dir.string());
    ASSERT_EQ(run.status, 0) << run.out;
    const std::size_t at = run.out.find("saves=");
    ASSERT_NE(at, std::string::npos) << run.out;
    int saves = 0;
    long over = 0, cpuOver = 0;
    double median = 0, slowest = 0, cpuMedian = 0, cpuSlowest = 0;
    ASSERT_EQ(std::sscanf(run.out.c_str() + at,
                          "saves=%d median_ms=%lf slowest_ms=%lf over_4ms=%ld cpu_median_ms=%lf cpu_slowest_ms=%lf "
                          "cpu_over_4ms=%ld",
                          &saves, &median, &slowest, &over, &cpuMedian, &cpuSlowest, &cpuOver),
              7)
        << run.out;
    EXPECT_EQ(saves, 10);  // one every 3 s of the run's clock
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, slowest);
    // The save runs on the game's thread alone: its CPU time never passes its wall time (the
    // process's CPU time, with the checkpoint thread's, could).
    EXPECT_LE(cpuSlowest, slowest + 0.01);
    EXPECT_LE(cpuOver, over);
    fs::remove_all(dir);
}
