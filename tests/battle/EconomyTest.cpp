// Upgrades, their effects on the catapults, the offline income and the save after a settlement,
// on the generated battle content.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "battle/BuildingStore.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/CatapultGo.h"
#include "battle/CatapultModule.h"
#include "battle/EffectGo.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/pool/LogCapture.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/platform/LocalClock.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "support/FreshGame.h"

using GameLogic::Battle::BattleModule;

namespace {

constexpr std::int64_t T0 = 63'800'000'000;  // a local reading in whole seconds (year 2022)

// The clock stands still at the given second until the next call, so the time away is exact and
// doesn't depend on how long a test runs. Seconds are turned into ticks because that is the unit
// the clock source returns.
void SetClockSeconds(std::int64_t seconds) {
    engine::LocalClock::SetSource([seconds] { return seconds * engine::LocalClock::TICKS_PER_SECOND; });
}

// A fresh game on the shipped content: empty store, fresh records and modules, location 0 delivered.
class Economy : public ::testing::Test {
protected:
    void SetUp() override {
        world = StartFreshGame();
        LocalizationManager::Instance().InitLanguage();
        battle = BattleModule::instance();
        battle->ResumeFight();
        BattleSeams::ShowToast = [this](const std::string& text) { toasts.push_back(text); };
        for (const char* id : {EventID::GOLD_CHANGED, EventID::ATKPOWER_CHANGED, EventID::ATKSPD_CHANGED, EventID::ATKNUM_CHANGED})
            BaseFramework::EventManager::AddEvent(id, Recorder(id));
    }
    void TearDown() override {
        for (const char* id : {EventID::GOLD_CHANGED, EventID::ATKPOWER_CHANGED, EventID::ATKSPD_CHANGED, EventID::ATKNUM_CHANGED})
            BaseFramework::EventManager::RemoveEvent(id, Recorder(id));
        engine::LocalClock::SetSource(nullptr);
        EndFreshGame();
    }
    BaseFramework::EventCallback<> Recorder(const char* id) {
        return BaseFramework::EventCallback<>::FromCallable(id, [this, id] { events.emplace_back(id); });
    }
    static int EffectsUnder(CatapultGo* cata, const std::string& name) {
        int n = 0;
        for (engine::Transform* child : cata->GetTransform()->GetChildren()) {
            engine::SceneObject* o = child->GetSceneObject();
            if (o->GetName().find(name) != std::string::npos && o->GetComponent<EffectGo>() && o->IsActiveSelf()) ++n;
        }
        return n;
    }
    std::unique_ptr<engine::World> world;
    BattleModule* battle = nullptr;
    std::vector<std::string> toasts;
    std::vector<std::string> events;
};

// The three upgrades share one shape; each row says where its ladder, level and value live.
struct Upgrade {
    const char* name;
    bool (*buy)();
    std::int32_t (*level)();
    void (*setLevel)(std::int32_t);
    std::string (*price)(std::size_t row);
    std::size_t (*rows)();
    const char* event;
    const char* effect;
    // The derived value now in CounterInfo and the one row `row` of the ladder gives.
    std::string (*value)();
    std::string (*rowValue)(std::size_t row);
};

CounterInfo& Counter() { return CounterInfo::instance(); }
BattleModule& Battle() { return *BattleModule::instance(); }

// The values are compared as text so that a big integer, a float and an integer fit one column.
// Both sides are formatted the same way, so equal values give equal text.
const Upgrade UPGRADES[] = {
    {"attack power", [] { return Battle().AtkPowerLevelUp(); }, [] { return Counter().atkPowerLevel(); },
     [](std::int32_t v) { Counter().atkPowerLevel(v); }, [](std::size_t r) { return (*Battle().atkPowerBeanList)[r].Price; },
     [] { return Battle().atkPowerBeanList->size(); }, EventID::ATKPOWER_CHANGED, "Fx_shengji03",
     [] { return Counter().atkPower.ToString(); }, [](std::size_t r) { return BigInt((*Battle().atkPowerBeanList)[r].PowerVal).ToString(); }},
    {"attack speed", [] { return Battle().AtkSpeedLevelUp(); }, [] { return Counter().atkSpeedLevel(); },
     [](std::int32_t v) { Counter().atkSpeedLevel(v); }, [](std::size_t r) { return (*Battle().atkSpdBeanList)[r].Price; },
     [] { return Battle().atkSpdBeanList->size(); }, EventID::ATKSPD_CHANGED, "Fx_shengji02",
     [] { return std::to_string(Counter().atkSpd); }, [](std::size_t r) { return std::to_string((*Battle().atkSpdBeanList)[r].SpdIntervalTime); }},
    {"catapult count", [] { return Battle().AtkNumLevelUp(); }, [] { return Counter().atkNumLevel(); },
     [](std::int32_t v) { Counter().atkNumLevel(v); }, [](std::size_t r) { return (*Battle().atkNumBeanList)[r].Price; },
     [] { return Battle().atkNumBeanList->size(); }, EventID::ATKNUM_CHANGED, "Fx_shengji01",
     [] { return std::to_string(Counter().atkNum); }, [](std::size_t r) { return std::to_string((*Battle().atkNumBeanList)[r].NumVal); }},
};

TEST_F(Economy, EachUpgradeBuysTheNextLevelAtItsRowsPriceWithItsEventsAndEffect) {
    for (const Upgrade& u : UPGRADES) {
        SCOPED_TRACE(u.name);
        // Buying from level 0 needs a second row to move to.
        ASSERT_GE(u.rows(), 2u);
        const std::int32_t lv = u.level();
        // Exactly the price and not more, so the purchase also shows that gold equal to the price
        // is enough and that all of it is taken.
        UserInfo::instance().Gold = BigInt(u.price(static_cast<std::size_t>(lv)));  // exactly the price
        // Empties the list after the gold was set, so it holds only what the purchase itself
        // raises.
        events.clear();
        EXPECT_TRUE(u.buy());
        EXPECT_EQ(u.level(), lv + 1);
        EXPECT_EQ(UserInfo::instance().Gold, BigInt(0));
        EXPECT_EQ(u.value(), u.rowValue(static_cast<std::size_t>(lv + 1)));
        // The order counts too: the gold is announced before the upgrade, and neither event comes
        // twice.
        EXPECT_EQ(events, (std::vector<std::string>{EventID::GOLD_CHANGED, u.event}));
        EXPECT_TRUE(toasts.empty());
        // The loop below would check nothing if there were no catapults.
        ASSERT_FALSE(CatapultModule::instance()->catapults.empty());
        for (const auto& cata : CatapultModule::instance()->catapults) EXPECT_EQ(EffectsUnder(cata.Get(), u.effect), 1);
    }
    // The catapults listen to the new interval and count at once.
    EXPECT_EQ(CatapultModule::instance()->atkSpd, Counter().atkSpd);
    EXPECT_EQ(CatapultModule::instance()->atkNum, Counter().atkNum);
    // The stagger depends on both interval and count, so it has to be worked out again after
    // either upgrade.
    EXPECT_FLOAT_EQ(CatapultModule::instance()->shotOffset, CatapultModule::ShotOffset(Counter().atkSpd, Counter().atkNum));
}

TEST_F(Economy, AnUpgradeShortOfGoldOrAtTheTopChangesNothingAndShowsItsToast) {
    for (const Upgrade& u : UPGRADES) {
        SCOPED_TRACE(u.name);
        // One gold short of row 0's price.
        const BigInt short1 = BigInt(u.price(0)) - BigInt(1);
        UserInfo::instance().Gold = short1;
        const std::string before = u.value();
        events.clear();
        toasts.clear();
        EXPECT_FALSE(u.buy());
        EXPECT_EQ(u.level(), 0);
        // The derived value is checked besides the level, since a refused purchase must not leave
        // the one ahead of the other.
        EXPECT_EQ(u.value(), before);
        EXPECT_EQ(UserInfo::instance().Gold, short1);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(toasts, (std::vector<std::string>{"Not enough gold!"}));

        // At the last row, with gold to spare: the top.
        u.setLevel(static_cast<std::int32_t>(u.rows() - 1));
        UserInfo::instance().Gold = BigInt("1000000000000000000000000000000000000000000000000000000000000");
        const BigInt rich = UserInfo::instance().Gold;
        events.clear();
        toasts.clear();
        EXPECT_FALSE(u.buy());
        EXPECT_EQ(u.level(), static_cast<std::int32_t>(u.rows() - 1));
        EXPECT_EQ(UserInfo::instance().Gold, rich);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(toasts, (std::vector<std::string>{"Already at the top level!"}));
        // Setting the level alone doesn't change the values derived from it, so they are refreshed
        // to leave the record consistent for the next upgrade in the table.
        u.setLevel(0);
        battle->RefreshCounterValues();
    }
}

TEST_F(Economy, MoreCatapultsStandInTheSlotsOfTheLargerFormation) {
    CatapultModule& catapults = *CatapultModule::instance();
    ASSERT_EQ(static_cast<std::int32_t>(catapults.catapults.size()), Counter().atkNum);
    const std::size_t top = battle->atkNumBeanList->size() - 1;
    for (std::size_t row = 1; row <= top; ++row) {
        SCOPED_TRACE(row);
        std::vector<int> effectsBefore;
        // No frame is stepped between the purchases, so effects of earlier ones are still playing.
        // The counts are noted here and each must grow by exactly one.
        for (const auto& cata : catapults.catapults) effectsBefore.push_back(EffectsUnder(cata.Get(), "Fx_shengji01"));
        // The price that leads to a row stands in the row before it.
        UserInfo::instance().Gold = BigInt((*battle->atkNumBeanList)[row - 1].Price);
        ASSERT_TRUE(battle->AtkNumLevelUp());
        const std::int32_t n = (*battle->atkNumBeanList)[row].NumVal;
        ASSERT_EQ(static_cast<std::int32_t>(catapults.catapults.size()), n);
        // The formations are ordered by size, so the one for n catapults has index n - 1: three
        // catapults stand in formation 2.
        engine::Transform* formation = SceneManager::locationSceneData->catapultRoot[static_cast<std::size_t>(n - 1)].Get();
        ASSERT_TRUE(formation);
        for (int i = 0; i < n; ++i) {
            engine::Transform* t = catapults.catapults[static_cast<std::size_t>(i)]->GetTransform();
            // Buying a catapult moves the older ones too, since each formation has its own slots
            // and catapult i belongs in slot i.
            EXPECT_EQ(t->GetParent(), formation->GetChild(i)) << "catapult " << i;
            EXPECT_EQ(t->GetLocalPosition(), engine::Vec3::Zero());
            // The newest catapult already stands when the effect plays on all of them.
            const int before = static_cast<std::size_t>(i) < effectsBefore.size() ? effectsBefore[static_cast<std::size_t>(i)] : 0;
            EXPECT_EQ(EffectsUnder(catapults.catapults[static_cast<std::size_t>(i)].Get(), "Fx_shengji01"), before + 1);
        }
        // With three catapults the stagger is the interval divided by 7.
        EXPECT_FLOAT_EQ(catapults.shotOffset, Counter().atkSpd / static_cast<float>(2 * n + 1));
    }
}

// Power, hit points and gold are text because they can exceed 64 bits.
struct IncomeCase {
    float away;
    float atkSpd;
    const char* power;
    const char* hp;
    const char* gold;
};

TEST(OfflineIncome, IsTheDamageOfTheVolleysAwayTimesTheFragmentHitPoints) {
    const float maxAway = static_cast<float>(std::numeric_limits<std::int64_t>::max());
    // 1000 s at an interval of 2 s are 500 volleys, which do 1500 damage at power 3 and pay 7500
    // at 5 hit points. The damage is cut to a whole number before the hit points are applied: 0.4
    // volleys of 2 do 0.8, which becomes 0, although 0.8 times 6 would have paid 4. In the row for
    // 10 s, 3333334 millionths times 3 just pass 10; one millionth less would have paid 9.
    const IncomeCase cases[] = {
        {1000, 2, "3", "5", "7500"},
        {0, 2, "3", "5", "0"},
        {-1000, 2, "3", "5", "0"},
        {10, 3, "3", "1", "10"},  // (1 / 3) × 10 = 3.3333335 volleys, counted as 3333334 millionths
        {1, 2.5f, "2", "6", "0"},  // 0.4 volleys of 2 truncate to nothing
        {5, 2.5f, "2", "6", "24"},
        {86400.0f * 365, 0.5f, "1000000000000", "1000000000", "63072000000000000000000000000"},
        {maxAway, 1, "1", "1", "9223372000000000000"},  // float reading of the largest 64-bit span
        {1000, 0, "3", "5", "0"},                       // a zero interval pays nothing
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.away) + " s at " + std::to_string(c.atkSpd));
        testsupport::LogCapture quiet;
        EXPECT_EQ(BattleModule::OfflineIncome(c.away, c.atkSpd, BigInt(c.power), BigInt(c.hp)).ToString(), c.gold);
    }
}

TEST_F(Economy, TimeAwayIsPaidOnceAndAClockBehindTheLastSavePaysNothing) {
    std::vector<OfflineIncomeReport> shown;
    BattleSeams::ShowOfflineIncome = [&](const OfflineIncomeReport& r) { shown.push_back(r); };
    CounterInfo& counter = Counter();
    counter.atkSpd = 2;
    counter.atkPower = BigInt(3);
    const BigInt hp(battle->GetMapBeanByLocationID(counter.locationID).HP);
    UserInfo::instance().Gold = BigInt(100);

    // Never saved: nothing.
    counter.leaveTime = 0;
    SetClockSeconds(T0 + 1000);
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, BigInt(100));

    // 1000 s away: 500 volleys of 3.
    counter.leaveTime = T0;
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, BigInt(100) + BigInt(1500) * hp);
    // A second report without a save pays only the 600 s since the first.
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, BigInt(100) + BigInt(1500) * hp);
    SetClockSeconds(T0 + 1600);
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, BigInt(100) + BigInt(2400) * hp);
    // Each payment is shown with how it was reckoned.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].awaySeconds, 1000);
    EXPECT_FLOAT_EQ(shown[0].volleys, 500);
    EXPECT_EQ(shown[0].atkPower, BigInt(3));
    EXPECT_EQ(shown[0].damage, BigInt(1500));
    EXPECT_EQ(shown[0].hp, hp);
    // This run began without a save: its first payment is no absence, the next one is.
    EXPECT_TRUE(shown[0].newGame);
    EXPECT_FALSE(shown[1].newGame);
    EXPECT_EQ(shown[0].gold, BigInt(1500) * hp);
    EXPECT_EQ(shown[1].awaySeconds, 600);
    EXPECT_EQ(shown[1].gold, BigInt(900) * hp);

    // The clock set back before the last save: nothing paid, a warning, the gold untouched.
    const BigInt before = UserInfo::instance().Gold;
    {
        testsupport::LogCapture log;
        SetClockSeconds(T0 - 3600);
        battle->PayOfflineIncome();
        EXPECT_EQ(UserInfo::instance().Gold, before);
        bool warned = false;
        for (const auto& line : log.lines) warned |= line.text.find("[OfflineIncome]") != std::string::npos;
        EXPECT_TRUE(warned);
    }
    // Back to a time already paid for: still nothing.
    SetClockSeconds(T0 + 1200);
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, before);

    // A save stamps the time; what follows it is paid from there.
    SetClockSeconds(T0 + 2000);
    counter.Save();
    EXPECT_EQ(counter.leaveTime, T0 + 2000);
    SetClockSeconds(T0 + 2100);
    battle->PayOfflineIncome();
    EXPECT_EQ(UserInfo::instance().Gold, before + BigInt(150) * hp);
}

// Regression: a leave time far behind the clock paid for every second of it (years, with a
// clock set ahead); the time away counts at most 30 days.
TEST_F(Economy, TimeAwayIsPaidForAtMostThirtyDays) {
    CounterInfo& counter = Counter();
    const BigInt hp(battle->GetMapBeanByLocationID(counter.locationID).HP);
    std::vector<OfflineIncomeReport> shown;
    BattleSeams::ShowOfflineIncome = [&](const OfflineIncomeReport& r) { shown.push_back(r); };
    counter.atkSpd = 2;
    counter.atkPower = BigInt(3);
    counter.leaveTime = T0;
    SetClockSeconds(T0 + 400LL * 24 * 3600);
    battle->PayOfflineIncome();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].awaySeconds, BattleModule::MAX_AWAY_SECONDS);
    EXPECT_EQ(shown[0].awaySeconds, 30LL * 24 * 3600);
    BattleSeams::ShowOfflineIncome = nullptr;
}

// Regression: the counters' save wrote the building's progress under the location's key while
// its restore reads the scene's, so a location sharing another's scene lost its progress.
TEST_F(Economy, BuildingProgressIsSavedUnderTheKeyItIsRestoredFrom) {
    CounterInfo& counter = Counter();
    const std::int32_t scene = SceneManager::locationSceneData->sceneID;
    counter.locationID = scene + 7;  // a location that shares this scene
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    store.DeleteKey(BuildingStore::DataKey(scene));
    counter.Save();
    EXPECT_TRUE(store.HasKey(BuildingStore::DataKey(scene)));
    EXPECT_FALSE(store.HasKey(BuildingStore::DataKey(scene + 7)));
}

TEST_F(Economy, TheRewardAndTheNextLocationAreStoredOnceItIsDelivered) {
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    UserInfo::instance().Gold = BigInt(40);
    const std::int32_t next = battle->GetNextLocationID();
    // If both locations were the same, the last check of this test would pass without anything
    // having been stored.
    ASSERT_NE(next, Counter().locationID);
    // What the settlement does: empty the store, pay, deliver.
    store.DeleteAll();
    UserInfo::instance().AddGold(BigInt(battle->GetMapBeanByLocationID(Counter().locationID).GoldNum));
    // Noted before the delivery, so the stored amount is compared with the reward included.
    const BigInt paid = UserInfo::instance().Gold;
    battle->DeliverToNextScene();
    EXPECT_TRUE(store.HasKey("BePVID_UserInfo"));
    EXPECT_TRUE(store.HasKey("BePVID_CounterInfo"));
    EXPECT_TRUE(store.HasKey("BePVID_" + std::to_string(next)));

    // A crash now: the next run reads both back.
    PlayerData::Forget();
    EXPECT_EQ(UserInfo::instance().Gold, paid);
    EXPECT_EQ(CounterInfo::instance().locationID, next);
}

}  // namespace
