// The save's files around the store: backups and their rotation, the start that recovers from a
// damaged file or record, the autosave's timing and the save as one checked text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/ErrorLines.h"
#include "data/player/AutosaveTimer.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveBackups.h"
#include "data/player/SaveRecovery.h"
#include "data/player/SaveText.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::SerializeUtil;
using Entries = engine::KeyValueStore::Entries;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string WalletText(const char* gold) {
    UserInfo user;
    user.Gold = BigInt(gold);
    return SerializeUtil::SerializeToString(user);
}

std::string GoldOf(const engine::KeyValueStore& store) {
    return SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).Gold.ToString();
}

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("sw_savefiles_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        store.Close();
        PlayerData::Forget();
        fs::remove_all(dir);
    }
    // A backup holding a wallet of `gold`, made the way the game makes them.
    fs::path BackupWith(const char* gold) {
        engine::KeyValueStore source;
        EXPECT_TRUE(source.Open(dir / "source.db"));
        source.DeleteAll();
        source.SetString("BePVID_UserInfo", WalletText(gold));
        source.SetInt("BePVID_Lv", 3);
        EXPECT_TRUE(source.Save());
        std::optional<fs::path> made = SaveBackups(dir).Make(source);
        EXPECT_TRUE(made.has_value());
        return made.value_or(fs::path());
    }
    void Garble(const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(5000, '\x5a'); }

    fs::path dir;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
};

}  // namespace

TEST_F(SaveFiles, BackupsAreNumberedUpAndOnlyTheNewestEightKept) {
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    const SaveBackups backups(dir);
    for (int i = 1; i <= 11; ++i) {
        store.SetInt("round", i);
        ASSERT_TRUE(store.Save());
        ASSERT_EQ(backups.Make(store), dir / "backups" / ("prefs-" + std::to_string(i) + ".db"));
    }
    std::ofstream(dir / "backups" / "notes.txt") << "kept";
    const std::vector<SaveBackups::Backup> list = backups.List();
    ASSERT_EQ(list.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(list[i].number, 11 - i);
        EXPECT_EQ(std::get<int>(engine::KeyValueStore::ReadFile(list[i].file)->at("round")), 11 - i);
    }
    EXPECT_FALSE(fs::exists(dir / "backups" / "prefs-3.db"));
    EXPECT_TRUE(fs::exists(dir / "backups" / "notes.txt"));
    EXPECT_EQ(backups.NewestWhole()->backup.number, 11);
}

// The copy waits while the disk has too little room beside the store: a full disk fails the
// saves, which matter more than one more backup.
TEST_F(SaveFiles, ABackupIsSkippedWhenItWouldLeaveTooLittleRoomForTheSaves) {
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    store.SetString("BePVID_UserInfo", WalletText("900"));
    ASSERT_TRUE(store.Save());
    const std::uintmax_t size = fs::file_size(dir / "prefs.db") + fs::file_size(dir / "prefs.db-wal");
    std::uintmax_t free = 0;
    fs::path asked;
    const SaveBackups backups(dir, [&](const fs::path& folder) -> std::optional<std::uintmax_t> {
        asked = folder;
        return free;
    });
    for (std::uintmax_t tight : {std::uintmax_t{0}, size - 1, size * (SaveBackups::SPARE_SPACE_FACTOR + 1) - 1}) {
        SCOPED_TRACE(tight);
        free = tight;
        EXPECT_EQ(backups.Make(store), std::nullopt);
        EXPECT_TRUE(backups.List().empty());
    }
    EXPECT_EQ(asked, dir);
    free = size * (SaveBackups::SPARE_SPACE_FACTOR + 1);
    EXPECT_EQ(backups.Make(store), dir / "backups" / "prefs-1.db");
}

// A save that lost most of its entries (or an empty one) does not push the fuller backups out one
// start at a time: the fullest of the pushed-out ones stays, and an empty save is not copied.
TEST_F(SaveFiles, ASaveWithFewerEntriesNeverPushesOutAFullerBackup) {
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    const SaveBackups backups(dir);
    EXPECT_EQ(backups.Make(store), std::nullopt);  // nothing in it yet
    for (int i = 1; i <= SaveBackups::KEEP; ++i) {
        store.SetInt("round", i);
        store.SetString("BePVID_UserInfo", WalletText("700"));
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(backups.Make(store));
    }
    store.DeleteAll();
    store.SetInt("round", 99);
    ASSERT_TRUE(store.Save());
    for (int start = 0; start < SaveBackups::KEEP + 2; ++start) ASSERT_TRUE(backups.Make(store));
    const std::vector<SaveBackups::Backup> list = backups.List();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(SaveBackups::KEEP + 1));
    EXPECT_EQ(list.back().number, SaveBackups::KEEP);
    const std::optional<Entries> kept = engine::KeyValueStore::ReadFile(list.back().file);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->size(), 2u);
    // Once the save holds as much again, the spared one goes the usual way.
    store.SetString("BePVID_UserInfo", WalletText("800"));
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(backups.Make(store));
    EXPECT_EQ(backups.List().size(), static_cast<std::size_t>(SaveBackups::KEEP));
    EXPECT_FALSE(fs::exists(list.back().file));
}

// Garbage in prefs.db: the newest backup that reads whole is restored (a damaged newer one is
// passed over), the damaged file is kept under a name of its own, and the player is told.
TEST_F(SaveFiles, ADamagedStoreStartsFromTheNewestWholeBackupAndIsKeptAside) {
    BackupWith("111");
    BackupWith("222");
    const fs::path broken = BackupWith("333");
    Garble(broken);
    std::ofstream(dir / "prefs-damaged-1.db") << "an earlier one";
    Garble(dir / "prefs.db");
    const std::string garbage = ReadBytes(dir / "prefs.db");

    ErrorLines errors;
    const SaveRecovery::Outcome outcome = SaveRecovery::OpenStore(store, dir);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_EQ(GoldOf(store), "222");
    EXPECT_EQ(store.GetInt("BePVID_Lv"), 3);
    EXPECT_EQ(outcome.damagedFile, dir / "prefs-damaged-2.db");
    EXPECT_EQ(ReadBytes(dir / "prefs-damaged-2.db"), garbage);
    EXPECT_EQ(ReadBytes(dir / "prefs-damaged-1.db"), "an earlier one");
    EXPECT_NE(outcome.notice.find("prefs.db is damaged"), std::string::npos) << outcome.notice;
    EXPECT_NE(outcome.notice.find("backups/prefs-2.db"), std::string::npos) << outcome.notice;
    EXPECT_NE(outcome.notice.find("prefs-damaged-2.db"), std::string::npos) << outcome.notice;
    // The restored file is the store from now on.
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(std::get<int>(engine::KeyValueStore::ReadFile(dir / "prefs.db")->at("after")), 1);
}

// A record that does not read: that record alone comes from the backup, the rest of the save (newer
// than any backup) stays, and the damaged text is kept beside it under its own key (never over an
// earlier kept text).
TEST_F(SaveFiles, AnUnreadableRecordAloneComesFromTheBackupAndKeepsItsText) {
    BackupWith("500");
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    store.SetString("BePVID_UserInfo", "not a record");
    store.SetString("BePVID_UserInfo_unreadable", "an earlier text");
    store.SetInt("BePVID_Lv", 9);
    ASSERT_TRUE(store.Save());
    store.Close();

    ErrorLines errors;
    const SaveRecovery::Outcome outcome = SaveRecovery::OpenStore(store, dir);
    EXPECT_EQ(GoldOf(store), "500");
    EXPECT_EQ(store.GetInt("BePVID_Lv"), 9);
    EXPECT_EQ(store.GetString("BePVID_UserInfo_unreadable"), "an earlier text");
    EXPECT_EQ(store.GetString("BePVID_UserInfo_unreadable2"), "not a record");
    EXPECT_TRUE(outcome.damagedFile.empty());
    EXPECT_NE(outcome.notice.find("BePVID_UserInfo"), std::string::npos) << outcome.notice;
    EXPECT_NE(outcome.notice.find("BePVID_UserInfo_unreadable2"), std::string::npos) << outcome.notice;
    // Already written: a kill right after the start keeps the restored save.
    store.Close();
    ASSERT_TRUE(store.Open(dir / "prefs.db"));
    EXPECT_EQ(GoldOf(store), "500");
    EXPECT_EQ(store.GetInt("BePVID_Lv"), 9);
}

// Without a backup: a damaged file is moved aside and the game starts afresh with one line, and
// the player is told; an unreadable record is left for the record's own load (its defaults, its
// text kept).
TEST_F(SaveFiles, WithoutBackupsADamagedStoreStartsAfreshWithOneLine) {
    Garble(dir / "prefs.db");
    {
        ErrorLines errors;
        const SaveRecovery::Outcome outcome = SaveRecovery::OpenStore(store, dir);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_NE(outcome.notice.find("the game starts afresh"), std::string::npos) << outcome.notice;
        EXPECT_NE(outcome.notice.find("prefs-damaged-1.db"), std::string::npos) << outcome.notice;
        EXPECT_TRUE(fs::exists(dir / "prefs-damaged-1.db"));
        // One line, what was done: the store's own refusal ("left as it was") would contradict it.
        EXPECT_EQ(errors.lines.size(), 1u);
        EXPECT_TRUE(errors.Has("and no backup reads whole; it is kept as prefs-damaged-1.db and the game starts afresh"));
    }
    store.SetString("BePVID_UserInfo", "not a record");
    ASSERT_TRUE(store.Save());
    store.Close();
    const SaveRecovery::Outcome outcome = SaveRecovery::OpenStore(store, dir);
    EXPECT_TRUE(outcome.notice.empty());
    EXPECT_EQ(store.GetString("BePVID_UserInfo"), "not a record");
}

TEST_F(SaveFiles, AutosaveWaitsForItsIntervalAndTheSettledGameAndBacksUpEveryTenMinutes) {
    std::vector<double> saves, backups;
    double now = 100;
    AutosaveTimer timer(now, {.save = [&] { return saves.push_back(now), true; }, .backup = [&] { backups.push_back(now); }});
    auto tick = [&](double real, double game, bool paused = false) {
        now = real;
        return timer.Tick(real, game, paused, 3.0);
    };
    EXPECT_FALSE(tick(102.9, 5));   // the interval is not up
    EXPECT_FALSE(tick(104, 2.5));   // the time away is still to be paid
    EXPECT_TRUE(tick(104, 3.0));
    EXPECT_FALSE(tick(106.9, 6));
    EXPECT_TRUE(tick(107, 6));
    // Paused (minimised), nothing is written, and after the resume the game settles again.
    EXPECT_FALSE(tick(200, 6, true));
    EXPECT_FALSE(tick(201, 8.9));
    EXPECT_TRUE(tick(201, 9.0));
    EXPECT_EQ(saves, (std::vector<double>{104, 107, 201}));
    EXPECT_TRUE(backups.empty());
    EXPECT_TRUE(tick(700, 600));
    EXPECT_TRUE(tick(703, 603));
    EXPECT_EQ(backups, (std::vector<double>{700}));

    // A save that fails is tried again an interval later, not every frame.
    int tries = 0;
    AutosaveTimer failing(0, {.save = [&] { return ++tries, false; }, .backup = {}});
    for (double t = 3; t < 6; t += 0.1) failing.Tick(t, t, false, 3.0);
    EXPECT_EQ(tries, 1);
}

TEST_F(SaveFiles, TheSaveTextReadsBackEveryKindOfEntryExactly) {
    static constexpr char WITH_NUL[] = "text % with\r\n\0 bytes \xe2\x82\xac";
    const Entries entries = {
        {"BePVID_UserInfo", WalletText("123456789012345678901234567890")},
        {"key with spaces\nand a line", std::string(WITH_NUL, sizeof(WITH_NUL) - 1)},
        {"empty", std::string()},
        {"int", -2147483647 - 1},
        {"float", 0.1f},
        {"tiny", 1.0e-30f},
    };
    const std::string text = SaveText::Write(entries);
    EXPECT_EQ(text.rfind("siegeworks-save 1\nsha256 ", 0), 0u);
    auto read = SaveText::Read(text);
    ASSERT_TRUE(std::holds_alternative<Entries>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Entries>(read), entries);
    EXPECT_EQ(SaveText::Write(std::get<Entries>(read)), text);
}

TEST_F(SaveFiles, ASaveTextThatIsNotWholeIsRefusedWithItsReason) {
    const std::string text = SaveText::Write({{"BePVID_UserInfo", WalletText("77")}, {"n", 5}});
    std::string later = text;
    later.replace(later.find(" 1\n"), 3, " 2\n");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    std::vector<Case> cases = {
        {"a foreign file", "PK\x03\x04 some archive\n", "it is not a save of this game"},
        {"an empty file", "", "it is not a save of this game"},
        {"another version", later, "it is a save of version 2; this game reads version 1"},
        {"cut at a line's end", text.substr(0, text.rfind('\n', text.size() - 2) + 1), "checksum does not match"},
        {"cut mid-line", text.substr(0, text.size() - 5), "checksum does not match"},
    };
    // One byte flipped anywhere after the magic word is caught.
    for (std::size_t at = SaveText::MAGIC.size(); at < text.size(); at += 7) {
        std::string flipped = text;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x04);
        cases.push_back({"a flipped byte", flipped, ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto read = SaveText::Read(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(read));
        EXPECT_NE(std::get<std::string>(read).find(c.says), std::string::npos) << std::get<std::string>(read);
    }
}

// Regression: an import wrote its records as they stood; they now go in as the game reads them.
TEST_F(SaveFiles, AnImportsRecordsGoThroughTheLoadChecks) {
    UserInfo user;
    user.Gold.value = "12abc";
    user.CollectedNum = -3;
    CounterInfo counter;
    counter.leaveTime = 1;
    counter.guideStep = -1;
    Entries entries = {{UserInfo::Key(), SerializeUtil::SerializeToString(user)},
                       {CounterInfo::Key(), SerializeUtil::SerializeToString(counter)},
                       {"BePVID_0", std::string("kept as it is")}};
    PlayerData::CheckRecords(entries);
    const UserInfo checked = SerializeUtil::Deserialize<UserInfo>(std::get<std::string>(entries.at(UserInfo::Key())));
    EXPECT_EQ(checked.Gold.ToString(), "0");
    EXPECT_EQ(checked.CollectedNum, 0);
    const CounterInfo held = SerializeUtil::Deserialize<CounterInfo>(std::get<std::string>(entries.at(CounterInfo::Key())));
    EXPECT_EQ(held.leaveTime, 0);
    EXPECT_EQ(held.guideStep, 0);
    EXPECT_EQ(std::get<std::string>(entries.at("BePVID_0")), "kept as it is");
}

// Regression: gold that is no number went into play as its text stood; it now reads as the gold
// of the newest whole backup, and as 0 when no backup has a sound amount.
TEST_F(SaveFiles, GoldThatIsNoNumberReadsAsTheBackupsGold) {
    struct Case {
        const char* backup;  // nullptr: no backup
        const char* reads;
    } cases[] = {{"500", "500"}, {nullptr, "0"}, {"-7", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backup ? c.backup : "no backup");
        fs::remove_all(dir / "backups");
        if (c.backup) BackupWith(c.backup);
        ASSERT_TRUE(store.Open(dir / "prefs.db"));
        UserInfo damaged;
        damaged.Gold.value = "12abc";
        store.SetString(UserInfo::Key(), SerializeUtil::SerializeToString(damaged));
        PlayerData::Forget();
        EXPECT_EQ(PlayerData::userInfo().Gold.ToString(), c.reads);
        PlayerData::Forget();
        store.Close();
    }
}
