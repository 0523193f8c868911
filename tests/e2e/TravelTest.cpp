// Travel between maps in the real game, in this process, with the strong test tables of
// StrongContent.h so that a building falls within seconds: a map's last location falling opens
// the next map, travel delivers it as the settlement does and keeps the gold and the levels, a
// save from before travel opens the map it stands on, and the ending shows once.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "GameProcess.h"
#include "StrongContent.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/CatapultModule.h"
#include "battle/travel/TravelModule.h"
#include "data/player/PlayerData.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/platform/Screen.h"
#include "engine/store/KeyValueStore.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/MainDialog.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::UI::DialogManager;
using GameLogic::Battle::BattleModule;
using State = TravelModule::MapState;
constexpr double DT = 0.02;

class Travel : public ::testing::Test {
protected:
    void SetUp() override {
        content = e2e::StrongContent("travel_content");
        data = e2e::Scratch("travel_data");
        options.headless = true;
        options.dt = DT;
        options.contentDir = content.string();
        options.dataDir = data.string();
        engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    }
    void TearDown() override {
        if (session) session->Shutdown();
        session.reset();
        BattleSeams::Clear();
        fs::remove_all(content);
        fs::remove_all(data);
    }
    /// Starts the game on a save whose counters stand at locationID (records as a save before
    /// travel left them: no maps record).
    void StartAt(std::int32_t locationID) {
        session = std::make_unique<GameSession>(options);
        PlayerData::counterInfo().locationID = locationID;
        ASSERT_TRUE(session->Start());
        Seconds(3);  // the loading bar is full, the fight is on
    }
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s / DT); i < n; ++i) session->Step(DT);
    }
    /// Plays until the building is down (at most a minute).
    void UntilDown() {
        for (int i = 0; i < static_cast<int>(60 / DT) && CatapultModule::instance()->battleState != 1; ++i) session->Step(DT);
        ASSERT_EQ(CatapultModule::instance()->battleState, 1) << "the building did not fall in 60 s";
    }
    /// Takes the settlement's reward once it shows.
    void Settle() {
        Seconds(1.5);
        SettleDialog* settle = DialogManager::GetDialog<SettleDialog>();
        ASSERT_NE(settle, nullptr);
        settle->OnBtnAD();
        Seconds(0.5);
    }
    template <class T>
    static T Stored() {
        return BaseFramework::SerializeUtil::Deserialize<T>(engine::KeyValueStore::Default().GetString(T::Key()));
    }
    static State StateOf(std::int32_t map) {
        return TravelModule::StateOf(PlayerData::mapsInfo(), map, TravelModule::instance()->CurrentMap());
    }

    fs::path content, data;
    AppOptions options;
    std::unique_ptr<GameSession> session;
};

TEST_F(Travel, TheLastLocationFallingOpensTheNextMapAndTravelKeepsGoldAndLevelsAndSaves) {
    StartAt(11);  // the last location of map 1
    BattleModule& battle = *BattleModule::instance();
    EXPECT_EQ(StateOf(1), State::Current);
    EXPECT_EQ(StateOf(2), State::Locked);
    EXPECT_FALSE(battle.TravelToMap(2)) << "map 2 opens only when location 11 has fallen";
    EXPECT_EQ(TravelModule::instance()->NewlyOpenMap(), 0);

    UntilDown();
    EXPECT_EQ(StateOf(2), State::Open);
    EXPECT_EQ(StateOf(3), State::Locked);
    EXPECT_EQ(TravelModule::instance()->NewlyOpenMap(), 2);
    EXPECT_FALSE(battle.TravelToMap(2)) << "the settlement's reward comes first";
    Settle();
    EXPECT_EQ(PlayerData::counterInfo().locationID, 11) << "progression never crosses maps by itself";

    CounterInfo& counter = PlayerData::counterInfo();
    PlayerData::userInfo().Gold = BigInt("123456789");
    const std::int32_t power = counter.atkPowerLevel(), speed = counter.atkSpeedLevel(), num = counter.atkNumLevel();
    ASSERT_NE(DialogManager::GetDialog<MainDialog>(), nullptr);
    DialogManager::GetDialog<MainDialog>()->taskNum = 999;  // the bar's target must come from the new location
    ASSERT_TRUE(battle.TravelToMap(2));
    EXPECT_EQ(counter.locationID, 12) << "a map never reached is entered at its first location";
    EXPECT_EQ(PlayerData::userInfo().Gold, BigInt("123456789"));
    EXPECT_EQ(counter.atkPowerLevel(), power);
    EXPECT_EQ(counter.atkSpeedLevel(), speed);
    EXPECT_EQ(counter.atkNumLevel(), num);
    EXPECT_EQ(CatapultModule::instance()->battleState, 0) << "the new building is fought";
    EXPECT_EQ(DialogManager::GetDialog<MainDialog>()->taskNum, static_cast<float>(battle.GetMapBeanByLocationID(12).CollectNum));
    // Written at once, after the delivery.
    EXPECT_EQ(Stored<CounterInfo>().locationID, 12);
    EXPECT_EQ(Stored<UserInfo>().Gold, BigInt("123456789"));
    EXPECT_EQ(Stored<MapsInfo>().LastLocation(2), 12);
    EXPECT_TRUE(Stored<MapsInfo>().IsCleared(1));
    EXPECT_EQ(StateOf(1), State::Done);
    EXPECT_EQ(StateOf(2), State::Current);
    EXPECT_EQ(TravelModule::instance()->NewlyOpenMap(), 0);

    // On map 2 a location further, then back to map 1 and forth again: each map's last reached location.
    UntilDown();
    Settle();
    EXPECT_EQ(counter.locationID, 13);
    EXPECT_FALSE(battle.TravelToMap(2)) << "already there";
    EXPECT_FALSE(battle.TravelToMap(3));
    ASSERT_TRUE(battle.TravelToMap(1));
    EXPECT_EQ(counter.locationID, 11);
    Seconds(2);
    ASSERT_TRUE(battle.TravelToMap(2));
    EXPECT_EQ(counter.locationID, 13);
    Seconds(2);
    EXPECT_EQ(CatapultModule::instance()->battleState, 0);
}

TEST_F(Travel, ASaveFromBeforeTravelOpensMapOneAndTheMapItStandsOn) {
    StartAt(14);  // on map 2, with no maps record
    EXPECT_EQ(StateOf(1), State::Open);
    EXPECT_EQ(StateOf(2), State::Current);
    EXPECT_EQ(StateOf(3), State::Locked);
    EXPECT_EQ(TravelModule::instance()->NewlyOpenMap(), 0);
    ASSERT_TRUE(BattleModule::instance()->TravelToMap(1));
    EXPECT_EQ(PlayerData::counterInfo().locationID, 0) << "map 1 was never seen here: its first location";
    ASSERT_TRUE(BattleModule::instance()->TravelToMap(2));
    EXPECT_EQ(PlayerData::counterInfo().locationID, 14);
}

TEST_F(Travel, TheEndingShowsOnceAtTheFirstFallOfTheLastLocationOfTheLastMap) {
    int endings = 0;
    session = std::make_unique<GameSession>(options);
    BattleSeams::ShowEnding = [&] { ++endings; };
    const auto last = static_cast<std::int32_t>(BattleModule::instance()->mapBeanList->size()) - 1;
    PlayerData::counterInfo().locationID = last;
    ASSERT_TRUE(session->Start());
    Seconds(3);
    EXPECT_EQ(endings, 0);
    UntilDown();
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(PlayerData::mapsInfo().endingShown);
    Settle();
    EXPECT_EQ(PlayerData::counterInfo().locationID, last) << "the last location goes on";
    EXPECT_TRUE(Stored<MapsInfo>().endingShown);
    UntilDown();
    EXPECT_EQ(endings, 1) << "shown once";
}

}  // namespace
