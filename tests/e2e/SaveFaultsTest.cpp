// The save under faults, the game played in this process: a disk that fills up during play and
// frees again, and a start on each kind of bad save over a real save with its backups. What the
// player is told is checked, and that nothing that could be kept is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "GameProcess.h"
#include "SavedGold.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "data/player/DeviceInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/platform/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIText.h"
#include "support/FailingDisk.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/framework/DialogManager.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::UI::DialogManager;
using test_support::FailingDisk;

constexpr double DT = 0.1;

AppOptions Headless(const fs::path& data) {
    AppOptions options;
    options.headless = true;
    options.dt = DT;
    options.dataDir = data.string();
    options.contentDir = SIEGEWORKS_CONTENT_DIR;
    engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    return options;
}

void Play(GameSession& session, double seconds) {
    for (long i = 0; i < std::lround(seconds / DT); ++i) session.Step(DT);
}

// The message box on the screen, or empty when none shows.
std::string Shown() {
    if (!DialogManager::IsDialogShowing<MessageBoxDialog>()) return "";
    const MessageBoxDialog* box = DialogManager::GetDialog<MessageBoxDialog>();
    return box && box->txtMsg.Get() ? box->txtMsg.Get()->GetText() : "";
}

int LinesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every file under folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = e2e::ReadAll(entry.path());
    return files;
}

}  // namespace

// Full during play: one box and one line for a run of failed saves however often the game
// retries, the file keeps the last save that landed, the box goes once a save lands again, and
// a quit whose save failed counts as a failed run.
TEST(SaveFaults, ADiskThatFillsUpIsToldOnceRetriedAndLosesNothingOnceThereIsRoom) {
    const fs::path data = e2e::Scratch("fills_up");
    const fs::path prefs = data / "prefs.db";
    ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1 --data-dir " + data.string()).status, 0);
    const std::string failure = "Your progress could not be saved: the disk is full. The game keeps trying.";
    ASSERT_EQ(SaveFailureText("the disk is full"), failure);
    FailingDisk disk;
    ::testing::internal::CaptureStderr();
    {
        GameSession session(Headless(data));
        ASSERT_TRUE(session.Start());
        Play(session, 10);
        ASSERT_TRUE(PlayerData::Autosave());
        const std::string landed = UserInfo::instance().Gold.ToString();
        ASSERT_EQ(e2e::GoldIn(prefs), landed);

        disk.Fill();
        Play(session, 10);  // three autosaves fail
        EXPECT_TRUE(session.LastSaveFailed());
        EXPECT_EQ(Shown(), failure);
        // Closed by the player, it stays closed while the retries go on failing.
        DialogManager::GetDialog<MessageBoxDialog>()->BtnOk_Click();
        Play(session, 10);
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(e2e::GoldIn(prefs), landed);

        disk.Free();
        Play(session, 4);
        EXPECT_FALSE(session.LastSaveFailed());
        EXPECT_NE(e2e::GoldIn(prefs), landed);  // the gold of the 24 s since

        // A new run of failures is told again, and its box goes by itself once a save lands.
        disk.Fill();
        Play(session, 4);
        EXPECT_EQ(Shown(), failure);
        disk.Free();
        Play(session, 4);
        EXPECT_EQ(Shown(), "");

        const std::string beforeQuit = e2e::GoldIn(prefs);
        disk.Fill();
        session.Shutdown();
        EXPECT_TRUE(session.LastSaveFailed());
        disk.Free();
        EXPECT_EQ(e2e::GoldIn(prefs), beforeQuit);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesWith(err, "siegeworks: " + failure), 3) << err;  // one per run of failures
    fs::remove_all(data);
}

namespace {

// A start on a bad save: goes on from the newest backup that reads whole (the player told, the
// bad file kept), takes one unreadable record alone from it, or stops with one line before any
// play. The save it starts on was played three times, so it has two backups, each with less gold
// than the next and the store.
struct BadStart {
    const char* what;
    std::function<void(const fs::path& data, FailingDisk& disk)> damage;
    enum Outcome { FromBackup, RecordFromBackup, Stops } outcome;
    const char* says;  // in the box, or in the line
    int backup = 2;    // the backup the game goes on from
};

void PrintTo(const BadStart& c, std::ostream* os) { *os << c.what; }

void Garble(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, '\x3c'); }

const BadStart BAD_STARTS[] = {
    {"garbage", [](const fs::path& d, FailingDisk&) { Garble(d / "prefs.db"); }, BadStart::FromBackup, "file is not a database"},
    {"no bytes", [](const fs::path& d, FailingDisk&) { std::ofstream(d / "prefs.db", std::ios::trunc); }, BadStart::FromBackup,
     "it is empty"},
    {"no table of entries", [](const fs::path& d, FailingDisk&) { Sql(d / "prefs.db", "DROP TABLE prefs"); },
     BadStart::FromBackup, "it holds no table of saved entries"},
    {"a foreign database",
     [](const fs::path& d, FailingDisk&) {
         fs::remove(d / "prefs.db");
         Sql(d / "prefs.db", "CREATE TABLE notes (x); INSERT INTO notes VALUES ('not a save')");
     },
     BadStart::FromBackup, "it holds no table of saved entries"},
    {"garbage and a damaged newest backup",
     [](const fs::path& d, FailingDisk&) {
         Garble(d / "prefs.db");
         Garble(d / "backups" / "prefs-2.db");
     },
     BadStart::FromBackup, "file is not a database", 1},
    {"an unreadable record",
     [](const fs::path& d, FailingDisk&) { Sql(d / "prefs.db", "UPDATE prefs SET value = 'garbled' WHERE key = 'BePVID_DeviceInfo'"); },
     BadStart::RecordFromBackup, "Part of your save could not be read (BePVID_DeviceInfo)"},
    {"a read-only file", [](const fs::path&, FailingDisk& disk) { disk.ReadOnly("prefs.db"); }, BadStart::Stops,
     "the save file is read-only"},
    {"a full disk", [](const fs::path&, FailingDisk& disk) { disk.Fill(); }, BadStart::Stops, "the disk is full"},
    {"a folder in its place",
     [](const fs::path& d, FailingDisk&) {
         fs::remove(d / "prefs.db");
         fs::create_directories(d / "prefs.db");
     },
     BadStart::Stops, "a folder is in its place"},
    {"a pipe behind a link",
     [](const fs::path& d, FailingDisk&) {
         fs::remove(d / "prefs.db");
         ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
         fs::create_symlink(d / "pipe", d / "prefs.db");
     },
     BadStart::Stops, "it is not a regular file"},
    {"a view of entries",
     [](const fs::path& d, FailingDisk&) {
         Sql(d / "prefs.db", "ALTER TABLE prefs RENAME TO saved; CREATE VIEW prefs AS SELECT * FROM saved");
     },
     BadStart::Stops, "its entries are a view, not a table"},
};

class BadStartTest : public ::testing::TestWithParam<BadStart> {
protected:
    static void SetUpTestSuite() {
        played = new fs::path(e2e::Scratch("played_save"));
        for (int run = 0; run < 3; ++run)
            ASSERT_EQ(e2e::RunGame("--headless --seconds 20 --dt 0.1 --data-dir " + played->string()).status, 0);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*played);
        delete played;
    }
    static inline fs::path* played = nullptr;
};

}  // namespace

TEST_P(BadStartTest, GoesOnFromWhatReadsWholeOrStopsWithOneLine) {
    const BadStart& c = GetParam();
    const fs::path data = e2e::Scratch("bad_start");
    fs::copy(*played, data, fs::copy_options::recursive);
    const std::map<std::string, std::string> before = Files(data);
    const std::string backupGold = e2e::GoldIn(data / "backups" / ("prefs-" + std::to_string(c.backup) + ".db"));
    const std::string storeGold = e2e::GoldIn(data / "prefs.db");
    ASSERT_NE(e2e::GoldIn(data / "backups" / "prefs-1.db"), e2e::GoldIn(data / "backups" / "prefs-2.db"));
    ASSERT_NE(backupGold, storeGold);
    const std::string backupDevice = std::get<std::string>(
        engine::KeyValueStore::ReadFile(data / "backups" / "prefs-2.db")->at(DeviceInfo::Key()));

    FailingDisk disk;
    c.damage(data, disk);
    const std::map<std::string, std::string> damaged = Files(data);
    ::testing::internal::CaptureStderr();
    std::string err;
    {
        GameSession session(Headless(data));
        const bool started = session.Start();
        err = ::testing::internal::GetCapturedStderr();
        if (c.outcome == BadStart::Stops) {
            EXPECT_FALSE(started);
            EXPECT_EQ(err, "siegeworks: cannot save to " + (data / "prefs.db").string() + " (" + c.says +
                               "); the game stops before any progress is lost\n");
        } else {
            ASSERT_TRUE(started) << err;
            session.Step(DT);
            const std::string said = Shown();
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            if (c.outcome == BadStart::FromBackup) {
                EXPECT_EQ(UserInfo::instance().Gold.ToString(), backupGold);
                EXPECT_NE(said.find("backups/prefs-" + std::to_string(c.backup) + ".db"), std::string::npos) << said;
                EXPECT_NE(said.find("kept as prefs-damaged-1.db"), std::string::npos) << said;
            } else {
                // The rest of the save is newer than any backup and stays.
                EXPECT_EQ(UserInfo::instance().Gold.ToString(), storeGold);
                const engine::KeyValueStore& store = engine::KeyValueStore::Default();
                EXPECT_EQ(store.GetString(DeviceInfo::Key()), backupDevice);
                EXPECT_EQ(store.GetString(DeviceInfo::Key() + "_unreadable"), "garbled");
            }
        }
    }
    disk.Free();
    // Nothing that could be kept is lost: every backup is there as it was (one more may have been
    // made), and a damaged file lies aside whole.
    const std::map<std::string, std::string> after = Files(data);
    for (const auto& [name, bytes] : damaged) {
        if (name.rfind("backups/", 0) != 0) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(after.count(name));
        EXPECT_TRUE(after.at(name) == bytes);
    }
    if (c.outcome == BadStart::FromBackup) {
        ASSERT_TRUE(after.count("prefs-damaged-1.db"));
        if (damaged.count("prefs.db")) {
            EXPECT_TRUE(after.at("prefs-damaged-1.db") == damaged.at("prefs.db"));
        }
    }
    if (c.outcome == BadStart::Stops && damaged.count("prefs.db")) {
        EXPECT_TRUE(after.at("prefs.db") == damaged.at("prefs.db"));
    }
    EXPECT_EQ(before.count("prefs-damaged-1.db"), 0u);
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStartTest, ::testing::ValuesIn(BAD_STARTS), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});
