#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sw_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::EngineLog::SetEchoToStderr(false);
        engine::EngineLog::ResetCounts();
    }
    void TearDown() override {
        fs::remove_all(dir);
        engine::EngineLog::SetEchoToStderr(true);
    }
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
        store.SetString("quote'; DROP TABLE prefs; --", "x");
        EXPECT_EQ(store.GetInt("vol", -1), -1);  // another kind reads as the fallback
        ASSERT_TRUE(store.Save());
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
    again.SetInt("after", 2);
    ASSERT_TRUE(again.Save());
    KeyValueStore third;
    ASSERT_TRUE(third.Open(file));
    EXPECT_EQ(third.Count(), 1u);
    EXPECT_EQ(third.GetInt("after"), 2);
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
    sqlite3_exec(holder, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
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
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        ASSERT_TRUE(store.Save());
    }
    ASSERT_TRUE(KeyValueStore::ReadFile(file).has_value());
    std::string bytes = Read(file);
    ASSERT_GT(bytes.size(), 8192u);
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
    store.SetString("text", std::string("a\0b", 3));
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 1);
    const fs::path copy = dir / "backups" / "prefs-1.db";
    ASSERT_TRUE(store.BackupTo(copy));
    EXPECT_FALSE(fs::exists(dir / "backups" / "prefs-1.db.part"));
    const std::optional<KeyValueStore::Entries> entries = KeyValueStore::ReadFile(copy);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(*entries, (KeyValueStore::Entries{{"level", 4}, {"volume", 0.25f}, {"text", std::string("a\0b", 3)}}));
    EXPECT_FALSE(KeyValueStore::ReadFile(dir / "absent.db").has_value());

    // A killed game leaves its latest commits in the write-ahead log: they move with the file.
    for (const char* name : {"killed.db", "killed.db-wal", "killed.db-shm"}) std::ofstream(dir / name) << name;
    ASSERT_TRUE(KeyValueStore::MoveFile(dir / "killed.db", dir / "aside.db"));
    for (const char* name : {"killed.db", "killed.db-wal", "killed.db-shm"}) EXPECT_FALSE(fs::exists(dir / name));
    EXPECT_EQ(Read(dir / "aside.db-wal"), "killed.db-wal");
    EXPECT_EQ(Read(dir / "aside.db-shm"), "killed.db-shm");
    EXPECT_FALSE(KeyValueStore::MoveFile(dir / "killed.db", dir / "again.db"));

    KeyValueStore memory;
    EXPECT_FALSE(memory.BackupTo(dir / "none.db"));
}
