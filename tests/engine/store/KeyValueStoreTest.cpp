#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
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

TEST_F(StoreTest, ForeignOrLockedFileFallsBackToMemoryAndIsLeftUntouched) {
    fs::create_directories(dir);
    fs::path junk = dir / "prefs.db";
    std::string bytes(4096, 'z');
    std::ofstream(junk, std::ios::binary) << bytes;
    KeyValueStore store;
    EXPECT_FALSE(store.Open(junk));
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
    EXPECT_TRUE(third.IsPersistent());
    EXPECT_EQ(waited, 30);
    sqlite3_close(holder);
}
