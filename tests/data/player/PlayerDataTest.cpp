/*
 * Exercises the player's saved records end to end against a small two-row ladder, a fixed clock
 * and the shared key-value store. A record is created or read from the store on first use, changed
 * through its setters, written back as Base64 text of a serialized graph, and read again after
 * PlayerData::Forget drops the loaded copy. The tests pin the save rules (what a batch writes, in
 * which order, and how the three-second rule counts), the events raised, and the recovery from
 * damaged entries. Records, tables, events, seams and store are shared by the whole process, so
 * the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/config/ConfigHelper.h"
#include "data/config/ErrorLines.h"
#include "data/player/PlayerData.h"
#include "data/player/PlayerDataSeams.h"
#include "data/serialize/Base64.h"
#include "data/serialize/SerialGraphs.h"
#include "engine/platform/LocalClock.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

using BaseFramework::EventManager;
using BaseFramework::SerializeUtil;

namespace {

// In whole seconds this is 63840000001: 638400000012345678 / 10000000 drops the fraction .2345678.
// The leave-time checks below rest on that number.
constexpr std::int64_t NOW_TICKS = 638400000012345678LL;  // a fixed local clock reading

// Gives each test its own world, and so its own game clock and resources, over process-wide state
// that Reset clears. Tests set the clock's time by hand, so the save rule is tested without
// waiting.
class Player : public ::testing::Test {
protected:
    // Clears first, because an earlier test in this process may have left static state behind.
    // Each ladder has just two rows, 0 and 1, with values unlike the levels themselves (7, 1.75
    // and 2 at level 0), so a default taken from the table can't be mistaken for a zero.
    void SetUp() override {
        Reset();
        PutTable("AtkPowerBean", std::vector<AtkPowerBean>{{0, "50", "7"}, {1, "0", "9"}});
        PutTable("AtkSpdBean", std::vector<AtkSpdBean>{{0, "60", 1.75f}, {1, "0", 1.5f}});
        PutTable("AtkNumBean", std::vector<AtkNumBean>{{0, "70", 2}, {1, "0", 3}});
        engine::LocalClock::SetSource([] { return NOW_TICKS; });
    }
    // Order matters: the store is emptied and closed before its directory is deleted, so no open
    // file is removed under it. The directory is empty unless the test called UseFile.
    void TearDown() override {
        Reset();
        engine::LocalClock::SetSource(nullptr);
        store.Close();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // Seams and event callbacks may hold references to a test's locals or to the fixture, so they
    // must be gone before the next test touches the player data. Clearing the store makes the next
    // first use create its records instead of reading old ones.
    static void Reset() {
        PlayerData::Forget();
        PlayerDataSeams::BuildingProgress = nullptr;
        PlayerDataSeams::RefreshVersion = nullptr;
        PlayerDataSeams::NewNickname = nullptr;
        ConfigHelper::Reset();
        EventManager::RemoveAllEvent();
        engine::KeyValueStore::Default().DeleteAll();
    }
    template <class T>
    void PutTable(const std::string& key, const std::vector<T>& rows) {
        // Goes through the real serializer, so the tables reach ConfigHelper in the form it loads
        // and the tests need no content files. The key must be the bean's name, since that is the
        // resource path the config is looked up by.
        auto bytes = SerializeUtil::SerializeToBinary(rows);
        auto asset = std::make_unique<engine::TextAsset>();
        asset->bytes.assign(bytes.begin(), bytes.end());
        world.GetResources().Put<engine::TextAsset>("Config/Bean/" + key, std::move(asset));
    }
    // Backs the shared store with a file of this test, so that a flush can be seen from outside.
    std::filesystem::path UseFile() {
        // The process ID and the test name keep parallel runs and other tests out of each other's
        // directory.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("sw_player_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same ID could have left a file here, and its entries would count
        // as ours.
        std::filesystem::remove_all(dir);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_TRUE(store.Open(dir / "prefs.db"));
        return dir / "prefs.db";
    }
    // Records the raises of the events, in order.
    void ListenTo(std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            // The callback outlives this loop, so it captures its own copy of the name. It also
            // captures the fixture, which is why Reset removes the events before the fixture is
            // destroyed.
            std::string name = key;
            EventManager::AddEvent(key, EventManager::Callback::FromCallable(this, [this, name] { raised.push_back(name); }));
        }
    }

    engine::World world;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    std::filesystem::path dir;
    std::vector<std::string> raised;
};

}  // namespace

// Creation and storing happen in the same call. The checks read a copy deserialized from the store
// rather than the live object, so they show what was written and not just what is in memory.
TEST_F(Player, FirstUseCreatesTheRecordWithLadderDefaultsAndStoresIt) {
    ASSERT_FALSE(store.HasKey("BePVID_CounterInfo"));
    CounterInfo& counter = CounterInfo::instance();
    EXPECT_EQ(&CounterInfo::instance(), &counter);
    ASSERT_TRUE(store.HasKey("BePVID_CounterInfo"));
    EXPECT_EQ(counter.PrefsKey(), "BePVID_CounterInfo");

    const CounterInfo stored = SerializeUtil::Deserialize<CounterInfo>(store.GetString("BePVID_CounterInfo"));
    EXPECT_EQ(stored.PrefsKey(), "BePVID_CounterInfo");
    EXPECT_EQ(stored.locationID, 0);
    EXPECT_EQ(stored.atkPowerLevel(), 0);
    EXPECT_EQ(stored.atkSpeedLevel(), 0);
    EXPECT_EQ(stored.atkNumLevel(), 0);
    EXPECT_EQ(stored.atkPower.ToString(), "7");
    EXPECT_EQ(stored.atkSpd, 1.75f);
    EXPECT_EQ(stored.atkNum, 2);
    // Still 0 although the clock reads NOW_TICKS: writing a new record doesn't stamp the leave
    // time, as Save does.
    EXPECT_EQ(stored.leaveTime, 0);
    EXPECT_FALSE(stored.removedAD);

    const UserInfo& user = UserInfo::instance();
    EXPECT_EQ(user.Gold.ToString(), "0");
    EXPECT_EQ(user.CollectedNum, 0);
    const SettingInfo& setting = SettingInfo::instance();
    EXPECT_TRUE(setting.isMusicOn() && setting.isSoundOn() && setting.isVibratorOn());
    const VersionInfo& version = VersionInfo::instance();
    EXPECT_EQ(version.firstVersionCode, -1);
    EXPECT_EQ(version.versionName, "0.0.0");
    EXPECT_TRUE(store.HasKey("BePVID_UserInfo") && store.HasKey("BePVID_SettingInfo") && store.HasKey("BePVID_VersionInfo"));
}

// Writes changed records, forgets them and reads them back. The first block keeps its references
// to itself, so none of them is used after Forget.
TEST_F(Player, RecordsReadBackWithTheirKeyBigIntTextsAndFlags) {
    {
        CounterInfo& counter = CounterInfo::instance();
        counter.locationID = 4;
        counter.atkPower = BigInt("-0042");
        counter.atkPowerLevel(3);
        counter.atkNumLevel(1);
        counter.removedAD = true;
        counter.Save();
        UserInfo& user = UserInfo::instance();
        user.Gold = BigInt("007");
        user.CollectedNum = 9;
        user.Save();
        SettingInfo& setting = SettingInfo::instance();
        setting.isSoundOn(false);
        setting.Save();
    }
    PlayerData::Forget();
    ConfigHelper::Reset();  // a loaded record must not need the tables
    // Listens from before the first read, so that an error logged during the load is caught by the
    // last check.
    ErrorLines errors;
    const CounterInfo& counter = CounterInfo::instance();
    EXPECT_EQ(counter.PrefsKey(), "BePVID_CounterInfo");
    EXPECT_EQ(counter.locationID, 4);
    ASSERT_TRUE(counter.atkPower.value.has_value());
    // The digits keep their leading zeros and the sign lives in its own flag: "-0042" becomes
    // "0042" with isNegative set. Normalizing the number on the way would change the stored text.
    EXPECT_EQ(*counter.atkPower.value, "0042");
    EXPECT_TRUE(counter.atkPower.isNegative);
    // Level 3 is past the ladder's last row, 1, and is still expected back unchanged, since the
    // tables are unread after the reset. DamagedRecords reads them first and expects such a level
    // to be lowered.
    EXPECT_EQ(counter.atkPowerLevel(), 3);
    EXPECT_EQ(counter.atkSpeedLevel(), 0);
    EXPECT_EQ(counter.atkNumLevel(), 1);
    EXPECT_TRUE(counter.removedAD);
    EXPECT_EQ(counter.leaveTime, 63840000001LL);
    EXPECT_EQ(UserInfo::instance().Gold.value, std::optional<std::string>("007"));
    EXPECT_EQ(UserInfo::instance().CollectedNum, 9);
    EXPECT_FALSE(SettingInfo::instance().isSoundOn());
    EXPECT_TRUE(SettingInfo::instance().isMusicOn());
    EXPECT_TRUE(errors.lines.empty());
}

// Compares the whole list of raises, so an extra, missing or misplaced event fails as well. The
// levels 2 and 5 lie past the two-row ladders: the setters take them as given, and only a load
// holds them to the table.
TEST_F(Player, LevelSettersAndWalletRaiseTheirEvents) {
    ListenTo({EventID::ATKPOWER_CHANGED, EventID::ATKSPD_CHANGED, EventID::ATKNUM_CHANGED, EventID::GOLD_CHANGED,
              EventID::COLLECTEDNUM_CHANGED});
    CounterInfo& counter = CounterInfo::instance();
    counter.atkPowerLevel(2);
    counter.atkSpeedLevel(5);
    counter.atkNumLevel(1);
    EXPECT_EQ(raised, (std::vector<std::string>{"ATKPOWER_CHANGED", "ATKSPD_CHANGED", "ATKNUM_CHANGED"}));
    EXPECT_EQ(counter.atkPowerLevel(), 2);
    EXPECT_EQ(counter.atkSpeedLevel(), 5);
    EXPECT_EQ(counter.atkNumLevel(), 1);

    raised.clear();
    UserInfo& user = UserInfo::instance();
    user.AddGold(BigInt(100));
    EXPECT_FALSE(user.ConsumeGold(BigInt(101)));  // refused: nothing changes, no event
    EXPECT_EQ(user.Gold.ToString(), "100");
    EXPECT_TRUE(user.IsGoldEnough(BigInt(100)));
    EXPECT_FALSE(user.IsGoldEnough(BigInt(101)));
    EXPECT_TRUE(user.ConsumeGold(BigInt(100)));  // exactly the price: leaves 0
    EXPECT_EQ(user.Gold.ToString(), "0");
    user.AddGold(BigInt(-30));                   // a negative amount lowers the gold
    EXPECT_EQ(user.Gold.ToString(), "-30");
    user.AddCollectedNum();
    user.AddCollectedNum();
    EXPECT_EQ(user.CollectedNum, 2);
    user.ClearCollectedNum();
    EXPECT_EQ(user.CollectedNum, 0);
    // Three gold events for four wallet calls that could change it: +100, the purchase of 100 and
    // -30 raise one each, the refused 101 none. The three count events are the two additions and
    // the clearing.
    EXPECT_EQ(raised, (std::vector<std::string>{"GOLD_CHANGED", "GOLD_CHANGED", "GOLD_CHANGED", "COLLECTEDNUM_CHANGED",
                                                "COLLECTEDNUM_CHANGED", "COLLECTEDNUM_CHANGED"}));
}

TEST_F(Player, CounterSaveStampsLeaveTimeAndWritesTheBuildingEntry) {
    // The seam fills in the key and text to store and returns true. Returning false means there is
    // nothing to write, whatever the entry holds.
    PlayerDataSeams::BuildingProgress = [](PlayerDataSeams::ProgressEntry& out) {
        out = {"BePVID_4", "building-progress-text"};
        return true;
    };
    CounterInfo& counter = CounterInfo::instance();
    counter.locationID = 4;
    counter.Save();
    EXPECT_EQ(counter.leaveTime, 63840000001LL);  // whole seconds of the local clock
    EXPECT_EQ(store.GetString("BePVID_4"), "building-progress-text");
    EXPECT_EQ(SerializeUtil::Deserialize<CounterInfo>(store.GetString("BePVID_CounterInfo")).leaveTime, 63840000001LL);

    // While no building is held there is no progress to write, and the record is still saved.
    PlayerDataSeams::BuildingProgress = [](PlayerDataSeams::ProgressEntry&) { return false; };
    // A new location number shows that the second save reached the store: the entry must read 5,
    // not the 4 left by the first save.
    counter.locationID = 5;
    counter.Save();
    EXPECT_FALSE(store.HasKey("BePVID_5"));
    EXPECT_EQ(SerializeUtil::Deserialize<CounterInfo>(store.GetString("BePVID_CounterInfo")).locationID, 5);
}

// Brackets the save between two clock readings, since the real time can't be known beforehand.
// Clearing the source set in SetUp brings back the device clock.
TEST_F(Player, LeaveTimeFollowsTheDeviceClock) {
    engine::LocalClock::SetSource(nullptr);
    const std::int64_t before = engine::LocalClock::NowTicks() / engine::LocalClock::TICKS_PER_SECOND;
    CounterInfo::instance().Save();
    const std::int64_t after = engine::LocalClock::NowTicks() / engine::LocalClock::TICKS_PER_SECOND;
    EXPECT_GE(CounterInfo::instance().leaveTime, before - 1);
    EXPECT_LE(CounterInfo::instance().leaveTime, after);
    // Some time after 2020 and before 2100, in seconds since the first day of year 1.
    EXPECT_GT(before, 63713000000LL);
    EXPECT_LT(before, 66238000000LL);
}

// Walks the game clock across the limit twice. At 2.9 nothing is written, at 3.0 the batch is; at
// 4.0 only one second has passed since that save, and at 6.0 exactly three have, which is enough
// again.
TEST_F(Player, SaveAllKeepsItsThreeSecondRuleAndItsOrder) {
    const std::filesystem::path file = UseFile();
    std::vector<bool> presentAtBuildingEntry;
    // Records which entries exist at the moment the building's progress is asked for, which
    // reveals the batch's order from inside it.
    PlayerDataSeams::BuildingProgress = [&](PlayerDataSeams::ProgressEntry& out) {
        for (const char* key : {"BePVID_SettingInfo", "BePVID_TimeInfo", "BePVID_CounterInfo", "BePVID_DeviceInfo",
                                "BePVID_UserInfo"})
            presentAtBuildingEntry.push_back(store.HasKey(key));
        out = {"BePVID_2", "progress"};
        return true;
    };
    // The records exist, then the store is emptied, as the settlement does.
    PlayerData::counterInfo().locationID = 2;
    // The records must be created before the store is emptied. Creating one stores it, so a record
    // first used later would put an entry there by itself and spoil the counts and the order seen
    // by the seam.
    PlayerData::userInfo();
    PlayerData::settingInfo();
    PlayerData::timeInfo();
    PlayerData::deviceInfo();
    store.DeleteAll();
    store.Save();

    // Opens the file with a second store, which can't see what the first one holds only in memory.
    // A key found here has really reached the disk.
    auto flushed = [&](const char* key) {
        engine::KeyValueStore reader;
        EXPECT_TRUE(reader.Open(file));
        return reader.HasKey(key);
    };
    world.GetClock().time = 2.9f;
    PlayerData::SaveAll();
    EXPECT_EQ(store.Count(), 0u);
    // Also shows that creating the counters above didn't ask for building progress; only a save
    // does.
    EXPECT_TRUE(presentAtBuildingEntry.empty());

    world.GetClock().time = 3.0f;
    PlayerData::SaveAll();
    // Settings and time are already stored, the counters are not: their save writes the building
    // entry before its own record, and device and user follow. Five values mean that the seam was
    // asked once in the batch.
    EXPECT_EQ(presentAtBuildingEntry, (std::vector<bool>{true, true, false, false, false}));
    for (const char* key : {"BePVID_SettingInfo", "BePVID_TimeInfo", "BePVID_CounterInfo", "BePVID_DeviceInfo",
                            "BePVID_UserInfo", "BePVID_StatsInfo", "BePVID_MapsInfo", "BePVID_AchievementInfo",
                            "BePVID_AutomationInfo", "BePVID_2"})
        EXPECT_TRUE(flushed(key)) << key;
    EXPECT_FALSE(store.HasKey("BePVID_VersionInfo"));  // not part of the batch
    // Nine records and the building entry. OptionsInfo isn't among them because it was never
    // loaded here, and the batch writes it only once it is.
    EXPECT_EQ(store.Count(), 10u);

    world.GetClock().time = 4.0f;
    PlayerData::userInfo().CollectedNum = 12;
    PlayerData::SaveAll();
    // Still the 0 written at 3.0, so the refused save left the changed count in memory only.
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 0);
    world.GetClock().time = 6.0f;
    PlayerData::SaveAll();
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 12);
}

// Regression: the quit save went through the 3-second rule, so a run that quit within 3 s of its
// start or of the last save lost its changes.
TEST_F(Player, QuitSaveWritesWithinThreeSecondsAndRestartsTheRule) {
    PlayerDataSeams::BuildingProgress = [](PlayerDataSeams::ProgressEntry&) { return false; };
    // Loads the record first, so that the emptied store stays empty until a save writes to it.
    PlayerData::userInfo();
    store.DeleteAll();
    world.GetClock().time = 0.5f;
    // Proves that the rule would block a save at this time, so the entries found after SaveAllNow
    // come from that call alone.
    PlayerData::SaveAll();
    EXPECT_EQ(store.Count(), 0u);
    PlayerData::userInfo().CollectedNum = 7;
    PlayerData::SaveAllNow();
    for (const char* key :
         {"BePVID_SettingInfo", "BePVID_TimeInfo", "BePVID_CounterInfo", "BePVID_DeviceInfo", "BePVID_UserInfo"})
        EXPECT_TRUE(store.HasKey(key)) << key;
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 7);
    // Focus loss and pause keep the rule, counted from the quit save.
    PlayerData::userInfo().CollectedNum = 8;
    // 3.0 is far enough from the start but only 2.5 seconds after the quit save at 0.5, so the
    // count stays 7. At 3.5 the three seconds are full and 8 is written.
    world.GetClock().time = 3.0f;
    PlayerData::SaveAll();
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 7);
    world.GetClock().time = 3.5f;
    PlayerData::SaveAll();
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 8);
}

// The first accessor used is the user's, not the version's, so the refresh has to be triggered by
// PlayerData itself. The later save and the counters must not trigger it again.
TEST_F(Player, VersionRefreshRunsOnceAtFirstUse) {
    int refreshes = 0;
    PlayerDataSeams::RefreshVersion = [&](VersionInfo& version) {
        ++refreshes;
        EXPECT_EQ(&version, &VersionInfo::instance());
        EXPECT_FALSE(UserInfo::IsLoaded());  // before anything else of the player data
    };
    PlayerData::userInfo();
    world.GetClock().time = 10.0f;
    PlayerData::SaveAll();
    PlayerData::counterInfo();
    EXPECT_EQ(refreshes, 1);
}

// After Forget the generator would return another name, so seeing the first one again proves that
// it was read from the store and not made anew.
TEST_F(Player, NewAccountTakesAGeneratedNickname) {
    PlayerDataSeams::NewNickname = [] { return std::string("-4821"); };
    EXPECT_EQ(PlayerData::accountInfo().nickname, "-4821");
    PlayerData::Forget();
    PlayerDataSeams::NewNickname = [] { return std::string("other"); };
    EXPECT_EQ(PlayerData::accountInfo().nickname, "-4821");  // a stored account keeps its own
}

// An entry that cannot be read must not stop the game: it is logged, its text kept, and the record
// starts from its defaults.
TEST_F(Player, UnreadableEntryStartsFromDefaultsAndKeepsItsText) {
    // Each case breaks a different stage of the load, from decoding the text to matching the graph
    // to the record's type. The name goes into the failure trace.
    struct Case {
        const char* why;
        std::string text;
    };
    std::string truncated = SerializeUtil::SerializeToString(UserInfo::instance());
    // Cuts the text to half and rounds down to a multiple of four, so what is left is still whole
    // Base64 groups and it is the graph that fails. A text of 204 characters gives 102, then 25
    // groups, so 100.
    truncated.resize(truncated.size() / 2 / 4 * 4);
    const std::vector<Case> cases = {
        {"not Base64", "this is not base64!"},
        {"Base64 of no graph", "AAECAwQFBgcICQ=="},
        {"a truncated graph", truncated},
        {"a foreign graph", SerializeUtil::SerializeToString(SettingInfo::instance())},
        {"an empty text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PlayerData::Forget();
        // Also removes the copy kept by the previous case. With it still there, this case's text
        // would be kept under the next free name and the check below would look at the wrong
        // entry.
        store.DeleteAll();
        store.SetString("BePVID_CounterInfo", c.text);
        ErrorLines errors;
        // A pointer, because the assignment happens inside the assertion macro and a reference
        // declared there couldn't be used after it.
        CounterInfo* counter = nullptr;
        ASSERT_NO_THROW(counter = &CounterInfo::instance());
        EXPECT_EQ(counter->atkPower.ToString(), "7");
        EXPECT_EQ(counter->atkNum, 2);
        EXPECT_EQ(counter->PrefsKey(), "BePVID_CounterInfo");
        // One damaged entry gives one message; the collector is new for each case, so earlier
        // messages don't count.
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("[PlayerData] BePVID_CounterInfo cannot be read"), std::string::npos)
            << errors.lines[0];
        if (!c.text.empty()) {
            EXPECT_EQ(store.GetString("BePVID_CounterInfo_unreadable"), c.text);
        }
        // The entry now holds a readable record, so the next run starts cleanly.
        EXPECT_NO_THROW(SerializeUtil::Deserialize<CounterInfo>(store.GetString("BePVID_CounterInfo")));
    }
    // A second unreadable text does not go over the first one kept.
    PlayerData::Forget();
    // Stands for a text kept by an earlier run. The new one must go to the name ending in 2, so
    // that neither is lost.
    store.SetString("BePVID_CounterInfo_unreadable", "kept before");
    store.SetString("BePVID_CounterInfo", "damaged again");
    ErrorLines errors;
    CounterInfo::instance();
    EXPECT_EQ(store.GetString("BePVID_CounterInfo_unreadable"), "kept before");
    EXPECT_EQ(store.GetString("BePVID_CounterInfo_unreadable2"), "damaged again");
}

// The autosave writes the whole batch at any time, and leaves the 3-second rule's clock to the
// lifecycle saves: a focus loss right after an autosave still writes.
TEST_F(Player, AutosaveWritesTheBatchAndLeavesTheRuleAlone) {
    const std::filesystem::path file = UseFile();
    PlayerDataSeams::BuildingProgress = [](PlayerDataSeams::ProgressEntry& out) {
        out = {"BePVID_1", "progress"};
        return true;
    };
    PlayerData::counterInfo().locationID = 1;
    world.GetClock().time = 1.0f;
    PlayerData::userInfo().CollectedNum = 3;
    EXPECT_TRUE(PlayerData::Autosave());
    // Without this wait the reader below could open the file before the records are in it.
    EXPECT_TRUE(store.WaitForWrite());  // the records went to disk on the store's writer thread
    {
        engine::KeyValueStore reader;
        ASSERT_TRUE(reader.Open(file));
        EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(reader.GetString("BePVID_UserInfo")).CollectedNum, 3);
        EXPECT_EQ(reader.GetString("BePVID_1"), "progress");
        // The options entry is required only if that record has been loaded, as the batch skips it
        // otherwise.
        EXPECT_TRUE(reader.HasKey("BePVID_OptionsInfo") || !OptionsInfo::IsLoaded());
    }
    world.GetClock().time = 2.9f;
    PlayerData::userInfo().CollectedNum = 4;
    PlayerData::SaveAll();  // within 3 s of the start: the rule holds
    // The 3 comes from the autosave at 1.0; the refused save left the 4 in memory.
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 3);
    world.GetClock().time = 3.0f;
    PlayerData::Autosave();
    PlayerData::userInfo().CollectedNum = 5;
    // Counted from the start, 3.1 seconds have passed and the save writes 5. Had the autosave at
    // 3.0 restarted the rule, only 0.1 would have passed and the entry would still hold 4.
    world.GetClock().time = 3.1f;
    PlayerData::SaveAll();  // the autosave at 3.0 did not restart the rule
    EXPECT_EQ(SerializeUtil::Deserialize<UserInfo>(store.GetString("BePVID_UserInfo")).CollectedNum, 5);
}

// The real records write exactly the sample graphs that the serializer's interop test proves
// against the platform's own formatter.
TEST_F(Player, RecordsWriteTheSampleGraphsBytes) {
    // Fills each real record and its sample with the same values and compares the serialized
    // bytes, so a difference in what either one writes shows up here. A change to a record's
    // serialized form must be made in its sample as well.
    const SerialGraphs::CounterInfo sample = SerialGraphs::Counter();
    CounterInfo& counter = CounterInfo::instance();
    counter.locationID = sample.locationID;
    counter.atkPower = sample.atkPower;
    counter.atkSpd = sample.atkSpd;
    counter.atkNum = sample.atkNum;
    counter.guideStep = sample.guideStep;
    counter.removedAD = sample.removedAD;
    // Set by hand and serialized directly: going through Save would stamp the current time over it
    // and the bytes would differ.
    counter.leaveTime = sample.leaveTime;
    counter.atkPowerLevel(3);
    counter.atkSpeedLevel(2);
    counter.atkNumLevel(2);
    EXPECT_EQ(SerializeUtil::SerializeToBinary(counter), SerializeUtil::SerializeToBinary(sample));

    UserInfo& user = UserInfo::instance();
    user.Gold = SerialGraphs::Big("007");
    user.CollectedNum = 17;
    SerialGraphs::UserInfo userSample;
    userSample.Gold = SerialGraphs::Big("007");
    userSample.CollectedNum = 17;
    // The sample is a plain object and must be given the key that the real record gets from
    // instance(), as the key is part of the serialized data.
    userSample.Key("BePVID_UserInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(user), SerializeUtil::SerializeToBinary(userSample));

    SettingInfo& setting = SettingInfo::instance();
    setting.isSoundOn(false);
    SerialGraphs::SettingInfo settingSample;
    settingSample.isSoundOn(false);
    settingSample.Key("BePVID_SettingInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(setting), SerializeUtil::SerializeToBinary(settingSample));

    TimeInfo& time = TimeInfo::instance();
    time.lastLoginTime = {638400000000000000LL, BaseFramework::SerialDateTime::Kind::Utc};
    SerialGraphs::TimeInfo timeSample;
    timeSample.lastLoginTime = time.lastLoginTime;
    timeSample.Key("BePVID_TimeInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(time), SerializeUtil::SerializeToBinary(timeSample));

    DeviceInfo& device = DeviceInfo::instance();
    device.udid = "a1b2c3";
    SerialGraphs::DeviceInfo deviceSample;
    deviceSample.udid = "a1b2c3";
    deviceSample.Key("BePVID_DeviceInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(device), SerializeUtil::SerializeToBinary(deviceSample));

    VersionInfo& version = VersionInfo::instance();
    version.firstVersionName = "1.0.3";
    version.firstVersionCode = 103;
    SerialGraphs::VersionInfo versionSample;
    versionSample.firstVersionName = "1.0.3";
    versionSample.firstVersionCode = 103;
    versionSample.Key("BePVID_VersionInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(version), SerializeUtil::SerializeToBinary(versionSample));

    AccountInfo& account = AccountInfo::instance();
    account.nickname = "Player_4821";
    SerialGraphs::AccountInfo accountSample;
    accountSample.nickname = "Player_4821";
    accountSample.Key("BePVID_AccountInfo");
    EXPECT_EQ(SerializeUtil::SerializeToBinary(account), SerializeUtil::SerializeToBinary(accountSample));
}

namespace {

// Sets values at or beyond the limits, saves, forgets and reads back, so the ranges are seen to
// hold in the stored record too.
TEST_F(Player, ComfortSettingsReadBackAndHoldToTheirRanges) {
    {
        OptionsInfo& options = PlayerData::optionsInfo();
        EXPECT_FLOAT_EQ(options.autosaveSeconds(), 3.0f);
        EXPECT_EQ(options.uiScalePercent(), 100);
        EXPECT_EQ(options.welcomeBackSeconds(), 300);
        // The one limit checked before the reload: it shows that the setter itself raises -5 to 0,
        // without waiting for a load.
        options.welcomeBackSeconds(-5);
        EXPECT_EQ(options.welcomeBackSeconds(), 0);
        options.welcomeBackSeconds(OptionsInfo::MAX_WELCOME_BACK_SECONDS + 1);
        options.notation(OptionsInfo::Notation::Digits);
        options.reducedMotion(true);
        options.uiScalePercent(400);
        options.autosaveSeconds(0.0f);
        // Needs no change of the game clock, where SaveAll would refuse this early.
        PlayerData::SaveAllNow();  // the batch writes the record once it is loaded
    }
    PlayerData::Forget();
    const OptionsInfo& options = PlayerData::optionsInfo();
    EXPECT_EQ(options.PrefsKey(), "BePVID_OptionsInfo");
    EXPECT_EQ(options.notation(), OptionsInfo::Notation::Digits);
    EXPECT_TRUE(options.reducedMotion());
    EXPECT_EQ(options.uiScalePercent(), OptionsInfo::MAX_UI_SCALE);
    EXPECT_FLOAT_EQ(options.autosaveSeconds(), OptionsInfo::MIN_AUTOSAVE_SECONDS);
    EXPECT_EQ(options.welcomeBackSeconds(), OptionsInfo::MAX_WELCOME_BACK_SECONDS);
}

}  // namespace

namespace {

// One damaged value of a stored record, and what the record reads as after its load.
struct DamagedValue {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores only.
    const char* name;
    // Applied to fresh records before they are stored; the matching check gets the records as
    // loaded. A case touches just the record it is about and ignores the others.
    std::function<void(CounterInfo&, UserInfo&, OptionsInfo&)> damage;
    std::function<void(const CounterInfo&, const UserInfo&, const OptionsInfo&)> expect;
};

// Inherits the fixture's setup and teardown, which run for each value, so one damaged store can't
// affect the next case.
class DamagedRecords : public Player, public ::testing::WithParamInterface<DamagedValue> {};

constexpr std::int64_t NOW_SECONDS = NOW_TICKS / engine::LocalClock::TICKS_PER_SECOND;

// gtest finds this by the argument's namespace and uses it in failure messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const DamagedValue& v, std::ostream* os) { *os << v.name; }

// An interval the serialized bytes can be found by; StoreWithNaNInterval writes NaN over it.
constexpr float NAN_MARK = 42.5f;

// Finds the four bytes of NAN_MARK in the serialized record and overwrites them with a NaN of the
// same size, so the rest of the graph stays intact. Without the mark the bytes pass through
// unchanged, which lets the test use this for all its cases. The mark must lie within the range
// the setter accepts, or it would be altered and not found.
std::string StoreWithNaNInterval(const OptionsInfo& options) {
    std::vector<std::uint8_t> bytes = SerializeUtil::SerializeToBinary(options);
    const float mark = NAN_MARK, nan = std::numeric_limits<float>::quiet_NaN();
    const auto* m = reinterpret_cast<const std::uint8_t*>(&mark);
    auto at = std::search(bytes.begin(), bytes.end(), m, m + sizeof mark);
    // Copied as bytes because the position in the buffer needn't be aligned for a float.
    if (at != bytes.end()) std::memcpy(&*at, &nan, sizeof nan);
    return BaseFramework::Base64::Encode(bytes);
}

}  // namespace

// Regression: nothing was checked after a load; "12abc" gold, an INT_MAX level, a NaN autosave
// interval or a leave time of 1 went into play as they stood.
TEST_P(DamagedRecords, AreHeldToTheirNearestSoundValueWhenRead) {
    // Built directly instead of through instance(), so the damage is done to plain objects and
    // reaches the shared records only by way of the store.
    CounterInfo counter;
    UserInfo user;
    OptionsInfo options;
    GetParam().damage(counter, user, options);
    // With the tables read, the load knows how long each ladder is and can hold the levels to it.
    ConfigHelper::GetConfig<AtkPowerBean>();  // read at start, before the counters
    ConfigHelper::GetConfig<AtkSpdBean>();
    ConfigHelper::GetConfig<AtkNumBean>();
    store.SetString(CounterInfo::Key(), SerializeUtil::SerializeToString(counter));
    store.SetString(UserInfo::Key(), SerializeUtil::SerializeToString(user));
    store.SetString(OptionsInfo::Key(), StoreWithNaNInterval(options));
    PlayerData::Forget();
    // The language doesn't fix the order in which these three arguments are evaluated, so the
    // records may load in any order and none may depend on another.
    GetParam().expect(PlayerData::counterInfo(), PlayerData::userInfo(), PlayerData::optionsInfo());
}

// Pairs each damage with the value expected after the load. Gold that isn't plain digits, is
// negative, null or absurdly long reads as 0; numbers out of range move to the nearest bound. The
// two cases named as sound guard the other side: "007" and a leave time of a minute ago must come
// back untouched.
INSTANTIATE_TEST_SUITE_P(
    Player, DamagedRecords,
    ::testing::Values(
        DamagedValue{"GoldWithLetters", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold.value = "12abc"; },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "0"); }},
        DamagedValue{"GoldWithASignInItsText", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold.value = "-500"; },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "0"); }},
        DamagedValue{"NegativeGold", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold = BigInt("-500"); },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "0"); }},
        DamagedValue{"NullGold", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold = BigInt(); },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "0"); }},
        DamagedValue{"AMillionDigitsOfGold",
                     [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold.value = std::string(1'000'000, '9'); },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "0"); }},
        DamagedValue{"SoundGoldIsKeptAsWritten", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.Gold = BigInt("007"); },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.Gold.ToString(), "007"); }},
        DamagedValue{"NegativeCount", [](CounterInfo&, UserInfo& u, OptionsInfo&) { u.CollectedNum = -4; },
                     [](const CounterInfo&, const UserInfo& u, const OptionsInfo&) { EXPECT_EQ(u.CollectedNum, 0); }},
        DamagedValue{"LevelsAboveAndBelowTheLadder",
                     [](CounterInfo& c, UserInfo&, OptionsInfo&) {
                         // With rows 0 and 1 in each table, the largest int comes down to 1, -3
                         // goes up to 0 and 2 comes down to 1.
                         c.atkPowerLevel(std::numeric_limits<std::int32_t>::max());
                         c.atkSpeedLevel(-3);
                         c.atkNumLevel(2);
                     },
                     [](const CounterInfo& c, const UserInfo&, const OptionsInfo&) {
                         EXPECT_EQ(c.atkPowerLevel(), 1);
                         EXPECT_EQ(c.atkSpeedLevel(), 0);
                         EXPECT_EQ(c.atkNumLevel(), 1);
                     }},
        DamagedValue{"NegativeLocationAndGuideStep",
                     [](CounterInfo& c, UserInfo&, OptionsInfo&) {
                         c.locationID = -1;
                         c.guideStep = -7;
                     },
                     [](const CounterInfo& c, const UserInfo&, const OptionsInfo&) {
                         EXPECT_EQ(c.locationID, 0);
                         EXPECT_EQ(c.guideStep, 0);
                     }},
        DamagedValue{"LeaveTimeBefore2000", [](CounterInfo& c, UserInfo&, OptionsInfo&) { c.leaveTime = 1; },
                     [](const CounterInfo& c, const UserInfo&, const OptionsInfo&) { EXPECT_EQ(c.leaveTime, 0); }},
        DamagedValue{"SoundLeaveTimeIsKept", [](CounterInfo& c, UserInfo&, OptionsInfo&) { c.leaveTime = NOW_SECONDS - 60; },
                     [](const CounterInfo& c, const UserInfo&, const OptionsInfo&) { EXPECT_EQ(c.leaveTime, NOW_SECONDS - 60); }},
        // The setter holds NaN out, so the stored bytes get it: see StoreWithNaNInterval.
        DamagedValue{"NaNAutosaveInterval", [](CounterInfo&, UserInfo&, OptionsInfo& o) { o.autosaveSeconds(NAN_MARK); },
                     [](const CounterInfo&, const UserInfo&, const OptionsInfo& o) {
                         // NaN compares false with both limits and so has no nearest one; the
                         // default is expected instead.
                         EXPECT_EQ(o.autosaveSeconds(), OptionsInfo::DEFAULT_AUTOSAVE_SECONDS);
                     }},
        DamagedValue{"AutosaveIntervalOutOfRange", [](CounterInfo&, UserInfo&, OptionsInfo& o) { o.autosaveSeconds(-1); },
                     [](const CounterInfo&, const UserInfo&, const OptionsInfo& o) {
                         // Unlike NaN, -1 has a nearest bound, so it becomes the minimum and not
                         // the default.
                         EXPECT_EQ(o.autosaveSeconds(), OptionsInfo::MIN_AUTOSAVE_SECONDS);
                     }}),
    [](const ::testing::TestParamInfo<DamagedValue>& info) { return std::string(info.param.name); });
