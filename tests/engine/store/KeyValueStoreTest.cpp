#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "support/FailingDisk.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs going on side by side out of each other's
        // files.
        dir = fs::temp_directory_path() / ("sw_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::EngineLog::SetEchoToStderr(false);
        // The counts are static and outlive a test; without the reset an earlier test's error
        // would spoil the exact count expected below.
        engine::EngineLog::ResetCounts();
    }
    void TearDown() override {
        fs::remove_all(dir);
        engine::EngineLog::SetEchoToStderr(true);
    }
    // Reads in binary so that contents compare byte for byte; a file that can't be opened gives an
    // empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};
}  // namespace

TEST_F(StoreTest, ValuesSurviveReopenOnlyAfterSave) {
    fs::path file = dir / "nested" / "prefs.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));  // folders made on first use
        store.SetInt("BePVID_Lv", 7);
        store.SetFloat("vol", 0.5f);
        store.SetString("BePVID_UserInfo", "AAEAAAD/////");
        // The quote would end an SQL literal if the key were pasted into the statement; reading
        // "x" back under the same key shows it is kept as plain data.
        store.SetString("quote'; DROP TABLE prefs; --", "x");
        EXPECT_EQ(store.GetInt("vol", -1), -1);  // another kind reads as the fallback
        ASSERT_TRUE(store.Save());
        // Set after the save and dropped with the store at the end of this scope: destruction
        // alone writes nothing.
        store.SetInt("unsaved", 1);
    }
    KeyValueStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("BePVID_Lv"), 7);
    EXPECT_FLOAT_EQ(again.GetFloat("vol"), 0.5f);
    EXPECT_EQ(again.GetString("BePVID_UserInfo"), "AAEAAAD/////");
    EXPECT_EQ(again.GetString("quote'; DROP TABLE prefs; --"), "x");
    EXPECT_FALSE(again.HasKey("unsaved"));
    again.DeleteKey("vol");
    again.DeleteAll();
    // Set after DeleteAll, so it is the one entry left; a count of 1 in the third store shows that
    // the deletions were saved too.
    again.SetInt("after", 2);
    ASSERT_TRUE(again.Save());
    KeyValueStore third;
    ASSERT_TRUE(third.Open(file));
    EXPECT_EQ(third.Count(), 1u);
    EXPECT_EQ(third.GetInt("after"), 2);
}

// Emptied entries and saved keys lend their memory to the next ones: whatever kind a kept entry
// held, a key written into it reads back as written, and the save writes exactly the new set.
TEST_F(StoreTest, KeysWrittenAfterEmptyingAndSavingReadAsWritten) {
    fs::path file = dir / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        store.SetString("Fragment_71_0_1", "a text longer than the small-string buffer");
        store.SetInt("Fragment_71_0_2", 5);
        store.SetFloat("vol", 0.25f);
        ASSERT_TRUE(store.Save());
        store.DeleteAll();
        // Kinds swapped over the kept entries, and a key the last round did not have.
        store.SetInt("Fragment_71_0_1", 9);
        store.SetString("Fragment_71_0_2", "x");
        store.SetString("new_" + std::to_string(round), "long enough to need its own memory, too");
        EXPECT_EQ(store.GetInt("Fragment_71_0_1"), 9);
        EXPECT_EQ(store.GetString("Fragment_71_0_1", "none"), "none") << "an int now, not the old text";
        EXPECT_EQ(store.GetString("Fragment_71_0_2"), "x");
        EXPECT_FALSE(store.HasKey("vol"));
        ASSERT_TRUE(store.Save());
        const std::optional<KeyValueStore::Entries> saved = KeyValueStore::ReadFile(file);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->size(), 3u);
        EXPECT_EQ(std::get<int>(saved->at("Fragment_71_0_1")), 9);
        EXPECT_EQ(std::get<std::string>(saved->at("new_" + std::to_string(round))), "long enough to need its own memory, too");
        store.DeleteAll();
    }
}

// Room kept for keys to come is not a key: nothing shows or is saved until it is written, and what
// is written into it, of any kind, reads and saves as written.
TEST_F(StoreTest, KeptRoomHoldsNoEntriesUntilKeysAreWritten) {
    fs::path file = dir / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("BePVID_Lv", 3);
    store.KeepRoom(4, 16, 64);
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_FALSE(store.HasKey(""));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore::ReadFile(file)->size(), 1u);

    store.SetInt("BePVID_3_0_1", 9);
    store.SetString("BePVID_3_0_2", "a text longer than the small-string buffer");
    store.SetFloat("vol", 0.5f);
    EXPECT_EQ(store.GetString("BePVID_3_0_1", "none"), "none") << "an int, not the kept text";
    ASSERT_TRUE(store.Save());
    const std::optional<KeyValueStore::Entries> saved = KeyValueStore::ReadFile(file);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), 4u);
    EXPECT_EQ(std::get<int>(saved->at("BePVID_3_0_1")), 9);
    EXPECT_EQ(std::get<std::string>(saved->at("BePVID_3_0_2")), "a text longer than the small-string buffer");
    EXPECT_FLOAT_EQ(std::get<float>(saved->at("vol")), 0.5f);
}

TEST_F(StoreTest, SavesOneAfterAnotherAndLetsEachFileGoWhenMovingOn) {
    const fs::path first = dir / "first.db", second = dir / "second.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(first));
    store.SetInt("a", 1);
    store.SetString("b", "one");
    ASSERT_TRUE(store.Save());
    store.SetString("b", "two");  // the same statements again: a change and a deletion
    store.DeleteKey("a");
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(store.Open(second));
    // A file closed whole has no write-ahead log left beside it.
    EXPECT_FALSE(fs::exists(fs::path(first.string() + "-wal")));
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.Close();
    EXPECT_FALSE(fs::exists(fs::path(second.string() + "-wal")));
    const auto firstEntries = KeyValueStore::ReadFile(first);
    const auto secondEntries = KeyValueStore::ReadFile(second);
    ASSERT_TRUE(firstEntries && secondEntries);
    EXPECT_EQ(*firstEntries, (KeyValueStore::Entries{{"b", std::string("two")}}));
    EXPECT_EQ(*secondEntries, (KeyValueStore::Entries{{"c", 3}}));
}

TEST_F(StoreTest, ForeignOrLockedFileFallsBackToMemoryAndIsLeftUntouched) {
    fs::create_directories(dir);
    fs::path junk = dir / "prefs.db";
    std::string bytes(4096, 'z');
    std::ofstream(junk, std::ios::binary) << bytes;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(junk));
    EXPECT_EQ(store.LastOpenFailure(), KeyValueStore::OpenFailure::Damaged);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(engine::EngineLog::Count(engine::LogSeverity::Error), 1);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(Read(junk), bytes);

    // Another program holds the file: the store waits out its timeout (on a clock of the
    // test's, no real time passes), then gives up.
    fs::path locked = dir / "locked.db";
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(locked.c_str(), &holder), SQLITE_OK);
    sqlite3_exec(holder, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('a', 0, 1);", nullptr, nullptr, nullptr);
    int waited = 0;
    KeyValueStore second;
    second.SetLockWait({250, [&](int ms) { waited += ms; }});
    EXPECT_FALSE(second.Open(locked));
    EXPECT_EQ(second.LastOpenFailure(), KeyValueStore::OpenFailure::Busy);
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_EQ(waited, 250);

    // A holder that lets go while the store waits: the store opens the file.
    waited = 0;
    KeyValueStore third;
    third.SetLockWait({250, [&](int ms) {
                           waited += ms;
                           if (waited == 30) sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
                       }});
    EXPECT_TRUE(third.Open(locked));
    EXPECT_EQ(third.LastOpenFailure(), KeyValueStore::OpenFailure::None);
    EXPECT_TRUE(third.IsPersistent());
    EXPECT_EQ(waited, 30);
    sqlite3_close(holder);
}

// A database whose header is fine but whose pages were overwritten opens no more than a foreign
// file does: the check of its pages tells it apart before the game plays on a part of it.
TEST_F(StoreTest, OverwrittenPagesReadAsDamaged) {
    const fs::path file = dir / "prefs.db";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        // 400 values of 200 characters make 80,000 bytes, enough to spread over many pages.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
    }
    ASSERT_TRUE(KeyValueStore::ReadFile(file).has_value());
    std::string bytes = Read(file);
    ASSERT_GT(bytes.size(), 8192u);
    // Leaves the first 4096 bytes, with the header, as they were and overwrites the bytes up to
    // 16384.
    for (size_t i = 4096; i < 4 * 4096; ++i) bytes[i] = static_cast<char>(i * 37);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_FALSE(KeyValueStore::ReadFile(file).has_value());
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_EQ(store.LastOpenFailure(), KeyValueStore::OpenFailure::Damaged);
    EXPECT_EQ(Read(file), bytes);
}

TEST_F(StoreTest, BackupCopiesTheSavedEntriesWholeAndMoveTakesTheLogAlong) {
    const fs::path file = dir / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("level", 4);
    store.SetFloat("volume", 0.25f);
    // The explicit length keeps the zero byte and the "b" after it; a plain literal would end at
    // "a".
    store.SetString("text", std::string("a\0b", 3));
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 1);
    const fs::path copy = dir / "backups" / "prefs-1.db";
    ASSERT_TRUE(store.BackupTo(copy));
    EXPECT_FALSE(fs::exists(dir / "backups" / "prefs-1.db.part"));
    const std::optional<KeyValueStore::Entries> entries = KeyValueStore::ReadFile(copy);
    ASSERT_TRUE(entries.has_value());
    // Compares kinds as well as values, and has no "unsaved": the copy holds what was saved, not
    // what the store has in memory.
    EXPECT_EQ(*entries, (KeyValueStore::Entries{{"level", 4}, {"volume", 0.25f}, {"text", std::string("a\0b", 3)}}));
    EXPECT_FALSE(KeyValueStore::ReadFile(dir / "absent.db").has_value());

    // A killed game leaves its latest commits in the write-ahead log: they move with the file.
    for (const char* name : {"killed.db", "killed.db-wal", "killed.db-shm"}) std::ofstream(dir / name) << name;
    ASSERT_TRUE(KeyValueStore::MoveFile(dir / "killed.db", dir / "aside.db"));
    for (const char* name : {"killed.db", "killed.db-wal", "killed.db-shm"}) EXPECT_FALSE(fs::exists(dir / name));
    // Each file was filled with its own name, so the contents tell which source ended up here.
    EXPECT_EQ(Read(dir / "aside.db-wal"), "killed.db-wal");
    EXPECT_EQ(Read(dir / "aside.db-shm"), "killed.db-shm");
    EXPECT_FALSE(KeyValueStore::MoveFile(dir / "killed.db", dir / "again.db"));

    // Never opened, so there is no file to copy from.
    KeyValueStore memory;
    EXPECT_FALSE(memory.BackupTo(dir / "none.db"));
}

namespace {

// A store file that cannot take the game's saves: the opening refuses it, says why in a few
// words, and leaves it as it was. Damaged ones are for the recovery; the others stop the game.
struct BadStore {
    const char* what;
    std::function<void(const fs::path& file, test_support::FailingDisk& disk)> make;
    KeyValueStore::OpenFailure failure;
    const char* cause;
};

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void GoodStore(const fs::path& file) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
}

const BadStore BAD_STORES[] = {
    {"a folder", [](const fs::path& f, auto&) { fs::create_directories(f); }, KeyValueStore::OpenFailure::Unavailable,
     "a folder is in its place"},
    {"a link to a device", [](const fs::path& f, auto&) { fs::create_symlink("/dev/null", f); },
     KeyValueStore::OpenFailure::Unavailable, "it is not a regular file"},
    {"a link to nowhere", [](const fs::path& f, auto&) { fs::create_symlink(f.parent_path() / "gone" / "prefs.db", f); },
     KeyValueStore::OpenFailure::Unavailable, "which cannot be made"},
    {"a view", [](const fs::path& f, auto&) { Sql(f, "CREATE TABLE t(a); CREATE VIEW prefs AS SELECT a AS key, 0 AS kind, a AS value FROM t"); },
     KeyValueStore::OpenFailure::Unavailable, "its entries are a view, not a table"},
    {"other columns", [](const fs::path& f, auto&) { Sql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, other)"); },
     KeyValueStore::OpenFailure::Unavailable, "no such column: kind"},
    {"a column left empty", [](const fs::path& f, auto&) {
         Sql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, extra NOT NULL)");
     }, KeyValueStore::OpenFailure::Unavailable, "NOT NULL constraint failed"},
    {"a read-only file", [](const fs::path& f, test_support::FailingDisk& disk) { GoodStore(f), disk.ReadOnly("prefs.db"); },
     KeyValueStore::OpenFailure::Unavailable, "the save file is read-only"},
    {"a full disk", [](const fs::path& f, test_support::FailingDisk& disk) { GoodStore(f), disk.Fill(); },
     KeyValueStore::OpenFailure::Unavailable, "the disk is full"},
    {"no bytes", [](const fs::path& f, auto&) { std::ofstream{f}; }, KeyValueStore::OpenFailure::Damaged, "it is empty"},
    {"no table of entries", [](const fs::path& f, auto&) { Sql(f, "PRAGMA user_version = 3"); Sql(f, "CREATE TABLE t(a); DROP TABLE t"); },
     KeyValueStore::OpenFailure::Damaged, "it holds no table of saved entries"},
    {"a foreign database", [](const fs::path& f, auto&) { Sql(f, "CREATE TABLE notes (x); INSERT INTO notes VALUES ('mine')"); },
     KeyValueStore::OpenFailure::Damaged, "it holds no table of saved entries"},
};

void PrintTo(const BadStore& c, std::ostream* os) { *os << c.what; }

class BadStoreTest : public StoreTest, public ::testing::WithParamInterface<BadStore> {};

}  // namespace

TEST_P(BadStoreTest, IsRefusedWithItsCauseAndLeftAsItWas) {
    const BadStore& c = GetParam();
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.db";
    test_support::FailingDisk disk;
    c.make(file, disk);
    const std::string before = fs::is_regular_file(file) ? Read(file) : "";
    KeyValueStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_EQ(store.LastOpenFailure(), c.failure);
    EXPECT_NE(store.LastOpenCause().find(c.cause), std::string::npos) << store.LastOpenCause();
    EXPECT_NE(store.LastOpenError().find(store.LastOpenCause()), std::string::npos) << store.LastOpenError();
    EXPECT_FALSE(store.IsPersistent());
    disk.Free();
    if (fs::is_regular_file(file)) {
        EXPECT_TRUE(Read(file) == before);  // bytes: no dump on failure
    }
    EXPECT_FALSE(fs::exists(dir / "prefs.db-wal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStoreTest, ::testing::ValuesIn(BAD_STORES), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// A save on a full disk fails with its cause and keeps its changes; once there is room again the
// next save writes them.
TEST_F(StoreTest, ASaveOnAFullDiskFailsWithItsCauseAndLandsOnceThereIsRoom) {
    const fs::path file = dir / "prefs.db";
    test_support::FailingDisk disk;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("gold", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.LastSaveCause(), "");
    store.SetInt("gold", 2);
    disk.Fill();
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.LastSaveCause(), "the disk is full");
    EXPECT_EQ(store.GetInt("gold"), 2);
    EXPECT_EQ(std::get<int>(KeyValueStore::ReadFile(file)->at("gold")), 1);
    disk.Free();
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.LastSaveCause(), "");
    store.Close();
    EXPECT_EQ(std::get<int>(KeyValueStore::ReadFile(file)->at("gold")), 2);
}

// A copy keeps its journal inside, so reading it makes nothing beside it; a copy still in the
// store's write-ahead mode (as earlier ones were) reads without anything made beside it either.
TEST_F(StoreTest, ABackupReadsWithNothingMadeBesideIt) {
    const fs::path file = dir / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save());
    const fs::path backups = dir / "backups";
    ASSERT_TRUE(store.BackupTo(backups / "prefs-1.db"));
    store.Close();
    fs::copy_file(file, backups / "prefs-2.db");  // the store itself: write-ahead mode
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(backups)) names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> two = {"prefs-1.db", "prefs-2.db"};
    ASSERT_EQ(listing(), two);
    const std::string header = Read(backups / "prefs-1.db").substr(18, 2);
    EXPECT_EQ(header, std::string("\x01\x01", 2));  // rollback journal, not write-ahead
    for (const char* name : {"prefs-1.db", "prefs-2.db"}) {
        SCOPED_TRACE(name);
        const std::optional<KeyValueStore::Entries> entries = KeyValueStore::ReadFile(backups / name);
        ASSERT_TRUE(entries.has_value());
        EXPECT_EQ(std::get<int>(entries->at("level")), 4);
        EXPECT_EQ(listing(), two);
    }
}

// The log reaches the file beside the saves: each save only commits, and once a few saves' pages
// lie in the log a checkpoint folds them in while the saves go on; the log never holds more
// than it did when SQLite folded it in at commit.
TEST_F(StoreTest, TheLogIsFoldedIntoTheFileBesideTheSavesAndStaysSmall) {
    const fs::path file = dir / "prefs.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // Saves apart in time, as the game's are (the wait stands for the time between them), and
    // saves back to back (a headless run): the log stays under its bound of 16 pages in the
    // first case, and at most one save past it in the second.
    auto saveRun = [&](int first, int count, bool apart) {
        int mostPages = 0;
        for (int save = first; save < first + count; ++save) {
            for (int i = 0; i < 20; ++i) store.SetString("Fragment_" + std::to_string(i), std::string(300, 'a' + save % 26));
            store.SetInt("save", save);
            EXPECT_TRUE(store.Save());
            mostPages = std::max(mostPages, store.LogPages());
            if (apart) store.WaitForCheckpoint();
        }
        return mostPages;
    };
    EXPECT_LT(saveRun(0, 100, true), 16) << "the thread folds the log in before it reaches its bound";
    EXPECT_LE(saveRun(100, 100, false), 16 + 8) << "a log of at most its bound and one save";
    store.WaitForCheckpoint();
    // The file alone, its log left unread, already holds a recent save.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(("file:" + file.string() + "?immutable=1").c_str(), &db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'save'", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_GT(sqlite3_column_int(q, 0), 150);
    sqlite3_finalize(q);
    sqlite3_close(db);
    store.Close();
    KeyValueStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("save"), 199);
}

// The writer thread works on its own copy: what the game changes while a write is under way goes
// with the next one, and a write that fails is told at its outcome and loses nothing — keys
// written or deleted since keep their newer state, the others go again as they were.
TEST_F(StoreTest, AWriteBesideTheGameTakesItsCopyAndAFailedOneLosesNothing) {
    const fs::path file = dir / "prefs.db";
    test_support::FailingDisk disk;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("gold", 1);
    store.SetString("gone", "x");
    ASSERT_TRUE(store.SaveBeside());
    EXPECT_TRUE(store.WriteHandedOver());
    store.SetInt("gold", 2);  // while the write is under way
    store.SetInt("later", 3);
    EXPECT_TRUE(store.WaitForWrite());
    EXPECT_FALSE(store.WriteHandedOver());
    EXPECT_EQ(store.LastWrite().count, 1u);
    auto saved = KeyValueStore::ReadFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::get<int>(saved->at("gold")), 1);
    EXPECT_EQ(saved->count("later"), 0u);

    store.SetString("kept", "k");
    store.SetString("dropped", "d");
    store.DeleteKey("gone");
    disk.Fill();
    EXPECT_TRUE(store.SaveBeside());  // the write before this one landed
    store.DeleteKey("dropped");       // while the failing write is under way
    store.SetInt("later", 4);
    EXPECT_FALSE(store.WaitForWrite());
    EXPECT_EQ(store.LastSaveCause(), "the disk is full");
    EXPECT_EQ(engine::EngineLog::Count(engine::LogSeverity::Error), 1);
    EXPECT_FALSE(store.SaveBeside());  // still full: told by this write's outcome too
    EXPECT_FALSE(store.WaitForWrite());
    disk.Free();
    EXPECT_FALSE(store.SaveBeside());  // tells the write before it; this one lands
    EXPECT_TRUE(store.WaitForWrite());
    EXPECT_EQ(store.LastSaveCause(), "");
    saved = KeyValueStore::ReadFile(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::get<int>(saved->at("gold")), 2);
    EXPECT_EQ(std::get<int>(saved->at("later")), 4);
    EXPECT_EQ(std::get<std::string>(saved->at("kept")), "k");
    EXPECT_EQ(saved->count("dropped"), 0u);
    EXPECT_EQ(saved->count("gone"), 0u);
}
