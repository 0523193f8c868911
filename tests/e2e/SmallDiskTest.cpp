// The real executable on a small file system of its own: a start on a full disk stops with one
// line, a disk that fills during play is told on standard error once and fails the run, a disk
// with little room keeps it for the saves rather than for a backup, and backups in a folder that
// cannot be written still restore. Skipped where the machine does not let a test mount a file
// system (the same faults are played in-process on a failing disk for SQLite in SaveFaultsTest).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "SavedGold.h"
#include "StrongContent.h"
#include "data/player/UserInfo.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/BigInt.h"

namespace {

namespace fs = std::filesystem;

std::uintmax_t FreeBytes(const fs::path& folder) {
    struct statvfs fsInfo {};
    return ::statvfs(folder.c_str(), &fsInfo) == 0 ? static_cast<std::uintmax_t>(fsInfo.f_bavail) * fsInfo.f_frsize : 0;
}

// Writes `file` until only `leave` bytes (or none) are free on its file system.
void FillUp(const fs::path& file, std::uintmax_t leave = 0) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(4096, 'f');
    while (FreeBytes(file.parent_path()) > leave && ::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        disk = e2e::Scratch("small_disk");
        fs::create_directories(disk);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0) {
            fs::remove_all(disk);
            GTEST_SKIP() << "no file system of the test's own here (" << std::strerror(errno) << ")";
        }
        mounted = true;
        data = disk / "data";
        dataArg = " --data-dir " + data.string();
    }
    void TearDown() override {
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        fs::remove_all(disk);
    }

    fs::path disk, data;
    std::string dataArg;
    bool mounted = false;
};

}  // namespace

TEST_F(SmallDisk, AStartOnAFullDiskStopsWithOneLineAndKeepsTheSave) {
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    const std::string saved = e2e::ReadAll(data / "prefs.db");
    FillUp(disk / "filler");
    const e2e::Outcome run = e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg);
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.ErrLines().size(), 1u) << run.err;
    EXPECT_EQ(run.err, "siegeworks: cannot save to " + (data / "prefs.db").string() +
                           " (the disk is full); the game stops before any progress is lost\n");
    fs::remove(disk / "filler");
    EXPECT_TRUE(e2e::ReadAll(data / "prefs.db") == saved);
}

// The run is held at a progress line (its output pipe is not read) while the disk fills; the
// saves from there on fail (now and then one lands in room the files already hold), and the last
// one failing fails the run.
TEST_F(SmallDisk, ADiskThatFillsDuringPlayIsToldAndFailsTheRun) {
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    const fs::path errFile = e2e::Scratch("fills_err.txt");
    const std::string command = std::string(SIEGEWORKS_BINARY_DIR) + "/siegeworks --headless --seconds 800 --dt 0.25" +
                                dataArg + " 2>" + errFile.string();
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[1024];
    std::string printed;
    // The first lines are read while the run writes on ahead into the pipe, until it is full.
    for (int i = 0; i < 10 && std::fgets(line, sizeof line, out); ++i) printed += line;
    const std::vector<e2e::ProgressLine> early = e2e::ProgressLines(printed);
    ASSERT_FALSE(early.empty());
    FillUp(disk / "filler");
    while (std::fgets(line, sizeof line, out)) printed += line;
    const int raw = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string err = e2e::ReadAll(errFile);
    fs::remove(errFile);
    // Told at the first failure of each run of them: a real disk that is full still takes a save
    // now and then into room the store's files already hold, and a failure after it is a new run.
    const std::string told = "siegeworks: Your progress could not be saved: the disk is full. The game keeps trying.\n";
    ASSERT_FALSE(err.empty());
    for (std::size_t at = 0; at < err.size(); at += told.size()) EXPECT_EQ(err.substr(at, told.size()), told) << err;
    // The save holds what the last landed save held: whole, and at least the gold of the start.
    fs::remove(disk / "filler");
    const std::string kept = e2e::GoldIn(data / "prefs.db");
    ASSERT_EQ(kept.find('('), std::string::npos) << kept;
    EXPECT_GE(BigInt(kept), BigInt(early.front().gold));
}

// Room for the saves (their log and its index take a few times the store) but not for a copy
// and the spare room beside them: the start's backup waits, and every save of the run lands.
TEST_F(SmallDisk, ABackupLeavesTheLastRoomToTheSaves) {
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    const std::size_t backups = std::distance(fs::directory_iterator(data / "backups"), fs::directory_iterator());
    const std::uintmax_t store = fs::file_size(data / "prefs.db");
    FillUp(disk / "filler", 8 * store);
    const e2e::Outcome run = e2e::RunGame("--headless --seconds 60 --dt 0.1" + dataArg);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("could not be saved"), std::string::npos) << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "backups"), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(backups));
    const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(e2e::GoldIn(data / "prefs.db"), lines.back().gold);
}

// Backups written as earlier games wrote them (in write-ahead mode), in a folder that cannot be
// written: a damaged save still goes on from the newest, and nothing is made beside them.
TEST_F(SmallDisk, BackupsInAReadOnlyFolderStillRestoreAndNothingIsMadeBesideThem) {
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1" + dataArg).status, 0);
    const fs::path backups = data / "backups", copies = disk / "copies";
    const std::string gold = e2e::GoldIn(backups / "prefs-1.db");
    ASSERT_NE(gold, "0");
    fs::copy(backups, copies);
    for (const auto& entry : fs::directory_iterator(copies)) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(entry.path().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_EQ(::mount("tmpfs", backups.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    fs::copy(copies, backups);
    ASSERT_EQ(::mount(nullptr, backups.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
    std::ofstream(data / "prefs.db", std::ios::binary | std::ios::trunc) << std::string(8192, '\x3c');
    const e2e::Outcome run = e2e::RunGame("--headless --seconds 1 --dt 0.1" + dataArg);
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(backups)) beside.push_back(entry.path().filename().string());
    ::umount2(backups.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().gold, gold);
    EXPECT_EQ(beside, std::vector<std::string>{"prefs-1.db"});
    EXPECT_TRUE(fs::exists(data / "prefs-damaged-1.db"));
}
