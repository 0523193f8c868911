// The first-run tutorial over the real main screen, the statistics counted from the game's
// events, and the map page's locations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/SceneManager.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideMask.h"
#include "battle/guide/GuideModule.h"
#include "battle/stats/StatsModule.h"
#include "battle/travel/TravelModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/config/ConfigBeans.h"
#include "data/player/MapsInfo.h"
#include "data/player/PlayerData.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"
#include "ui/main/StatsPage.h"

using BaseFramework::UI::DialogManager;

namespace {

// Checks how the tutorial, the statistics and the map rows follow changes in the player's records.
// The fixture opens the real main screen on an emptied store. The tutorial cases then add gold or
// fragments, which brings up a guide step inside the same call, and the guide dialog is measured
// or clicked while frames are stepped. The statistics case raises battle events and ticks the
// clock by hand, then saves and reloads the record. The map and play time cases need no screen:
// they feed small tables and numbers to static functions. The guide, battle and record singletons
// outlive a case, so setup and teardown both reset them.
class Tutorial : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        engine::KeyValueStore::Default().DeleteAll();
        PlayerData::Forget();
        DialogFixture::SetUp();
        UserInfo::instance().Gold = BigInt("0");
        UserInfo::instance().CollectedNum = 0;
        // guideStep is a bit mask of the steps already seen. Zero makes the player a newcomer, and
        // it is set before the screen opens so that no step counts as done.
        CounterInfo::instance().guideStep = 0;
        GameLogic::Battle::BattleModule::instance()->ResumeFight();
        dialog = DialogManager::Open<MainDialog>(0);
        ASSERT_NE(dialog, nullptr);
        StepSeconds(1.0f);
    }
    void TearDown() override {
        // The guide module is a singleton, so a step still showing at the end of a case would
        // carry over into the next one.
        GuideModule::instance()->Finish();
        CounterInfo::instance().atkSpeedLevel(0);
        // The level was written straight into the record; the battle has to read its values again
        // to match it, while the scene still stands.
        GameLogic::Battle::BattleModule::instance()->RefreshCounterValues();
        DialogFixture::TearDown();
        SceneManager::Reset();
        engine::KeyValueStore::Default().DeleteAll();
        PlayerData::Forget();
    }
    void ClickAt(engine::Vec2 p) {
        // The 0.2 seconds of frames let whatever the click sets off run before the caller looks at
        // the result.
        pointer.Click(p);
        StepSeconds(0.2f);
    }
    GuideModule& Guide() { return *GuideModule::instance(); }

    MainDialog* dialog = nullptr;
};

TEST_F(Tutorial, EachStepShowsOnceLetsItsClickThroughAndIsKept) {
    // Enough gold for the speed upgrade only (the cheapest first level): the tutorial points there.
    UserInfo::instance().AddGold(BigInt((*GameLogic::Battle::BattleModule::instance()->atkSpdBeanList)[0].Price));
    // No frame is stepped after AddGold: the step has to come up within the call itself.
    EXPECT_EQ(Guide().Showing(), GuideModule::STEP_UPGRADE);
    auto* guide = DialogManager::GetDialog<GuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->txtHint->GetText().empty());
    {
        // The finger points down at the button from above, the size the layout gives it.
        engine::UIRect* finger = guide->mask->finger.Get();
        ASSERT_NE(finger, nullptr);
        EXPECT_TRUE(finger->GetSceneObject()->IsActiveInHierarchy());
        const engine::Rect f = finger->GetWorldRect();
        const float scale = finger->GetLossyScale().x;
        EXPECT_NEAR(f.width, 120 * scale, 0.5f);
        const engine::Vec2 target = ScreenPointOf(dialog->atkSpeed->GetTransform());
        // x plus width times the pivot gives the finger's pivot on screen, which must stand on the
        // button's centre line. Only x is compared exactly, because the finger moves up and down.
        EXPECT_NEAR(f.x + f.width * finger->GetPivot().x, target.x, 1.0f);
        EXPECT_GT(f.y, target.y);
        // y grows upwards, so the finger's lower edge lies above the button's centre, but within
        // 250 layout units of it. The scale turns layout units into screen units.
        EXPECT_LT(f.y, target.y + 250 * scale);
    }
    ClickAt(ScreenPointOf(dialog->atkSpeed->btn->GetTransform()));
    EXPECT_EQ(CounterInfo::instance().atkSpeedLevel(), 1) << "the highlighted click is not swallowed";
    EXPECT_EQ(Guide().Showing(), 0);
    EXPECT_TRUE(Guide().IsDone(GuideModule::STEP_UPGRADE));
    // The module reports no step right after the click; the dialog object is given another half
    // second to go away.
    StepSeconds(0.5f);
    EXPECT_EQ(DialogManager::GetDialog<GuideDialog>(), nullptr);
    UserInfo::instance().AddGold(BigInt("1000000"));
    EXPECT_EQ(Guide().Showing(), 0) << "shown once";

    // The bar fills: the bomb step. A press elsewhere puts it away, and presses nothing.
    UserInfo::instance().CollectedNum = static_cast<int>(dialog->taskNum) - 1;
    // The count is written one short and the last fragment goes through AddCollectedNum, because a
    // plain write to the field announces nothing. With a target of 20 that is 19, then 20.
    UserInfo::instance().AddCollectedNum();
    EXPECT_EQ(Guide().Showing(), GuideModule::STEP_BOMB);
    const int collected = UserInfo::instance().CollectedNum;
    ClickAt({40, 600});
    EXPECT_EQ(Guide().Showing(), 0);
    // A press that reached the bomb would have emptied the bar, so an unchanged count shows that
    // it went nowhere.
    EXPECT_EQ(UserInfo::instance().CollectedNum, collected);
    UserInfo::instance().ClearCollectedNum();
    UserInfo::instance().CollectedNum = static_cast<int>(dialog->taskNum) - 1;
    UserInfo::instance().AddCollectedNum();
    EXPECT_EQ(Guide().Showing(), 0) << "dismissed counts as seen";

    // Both steps survive a save and a fresh load.
    PlayerData::SaveAllNow();
    // Only the copy in memory is dropped, so the next instance() has to read the store. The save
    // must come first or both steps would be lost.
    CounterInfo::Forget();
    EXPECT_EQ(CounterInfo::instance().guideStep, GuideModule::STEP_UPGRADE | GuideModule::STEP_BOMB | GuideModule::STEP_WATCH)
        << "the opening's step too, over once gold came";
}

// A UI rectangle on screen, whichever way it is turned.
engine::Rect ScreenRect(engine::Transform* t) {
    engine::Vec3 c[4];
    // The cast is unchecked: callers must pass the transform of a UI element. Two diagonal corners
    // are enough to span the rectangle.
    static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
    return engine::Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // The rectangles must intrude by more than half a unit on both axes, so touching edges do not
    // count. If one ends at x = 10, another starting at 9.6 is clear of it and one starting at 9
    // overlaps.
    return a.XMin() < b.XMax() - 0.5f && b.XMin() < a.XMax() - 0.5f && a.YMin() < b.YMax() - 0.5f && b.YMin() < a.YMax() - 0.5f;
}

// Over a whole bob of the finger, on the screen the player sees: the finger and the hint stay
// inside the window and cover neither the step's target, each other, nor `keepClear`.
void ExpectNothingCovered(engine::Transform* target, const std::vector<engine::Transform*>& keepClear,
                          const std::function<void()>& tenthOfASecond) {
    auto* guide = DialogManager::GetDialog<GuideDialog>();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(guide, nullptr);
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    auto inside = [&](const engine::Rect& r) {
        return r.XMin() >= screen.XMin() - 0.5f && r.XMax() <= screen.XMax() + 0.5f && r.YMin() >= screen.YMin() - 0.5f &&
               r.YMax() <= screen.YMax() + 0.5f;
    };
    for (int i = 0; i < 8; ++i) {
        // StepSeconds belongs to the fixture, so this free function gets it as a callback. The
        // rectangles are read again after each step because the finger has moved.
        tenthOfASecond();
        SCOPED_TRACE("at " + std::to_string(i) + " tenths of a second");
        const engine::Rect finger = ScreenRect(guide->mask->finger->GetTransform());
        const engine::Rect hint = ScreenRect(guide->hintPanel->GetTransform());
        const engine::Rect words = ScreenRect(guide->txtHint->GetTransform());
        const engine::Rect aim = ScreenRect(target);
        EXPECT_TRUE(inside(finger)) << "the finger stays in the window";
        EXPECT_TRUE(inside(hint)) << "the hint stays in the window";
        EXPECT_FALSE(Overlap(finger, hint)) << "the finger leaves the hint's words free";
        EXPECT_FALSE(Overlap(finger, aim)) << "the finger leaves its target free";
        // Only the text is held against the target, so the panel's border may reach over it. The
        // finger and `keepClear` are checked against the whole panel.
        EXPECT_FALSE(Overlap(words, aim)) << "the hint leaves its target free";
        for (engine::Transform* k : keepClear) {
            EXPECT_FALSE(Overlap(finger, ScreenRect(k))) << "the finger covers " << k->GetSceneObject()->GetName();
            EXPECT_FALSE(Overlap(hint, ScreenRect(k))) << "the hint covers " << k->GetSceneObject()->GetName();
        }
    }
}

TEST_F(Tutorial, TheFingerAndTheHintCoverNothingTheyTalkAboutAndStayInTheWindow) {
    UserInfo::instance().AddGold(BigInt((*GameLogic::Battle::BattleModule::instance()->atkSpdBeanList)[0].Price));
    ASSERT_EQ(Guide().Showing(), GuideModule::STEP_UPGRADE);
    {
        SCOPED_TRACE("the upgrade step");
        ExpectNothingCovered(dialog->atkSpeed->GetTransform(), {}, [this] { StepSeconds(0.1f); });
    }
    // Ends the upgrade step without a purchase, so that the bomb step can come up next.
    Guide().Finish();
    UserInfo::instance().CollectedNum = static_cast<int>(dialog->taskNum) - 1;
    UserInfo::instance().AddCollectedNum();
    ASSERT_EQ(Guide().Showing(), GuideModule::STEP_BOMB);
    {
        SCOPED_TRACE("the bomb step");
        ExpectNothingCovered(dialog->btnBomb->GetTransform(),
                             {dialog->btnRemoveAD->GetTransform(), dialog->btnSetting->GetTransform(), dialog->txtGold->GetTransform()},
                             [this] { StepSeconds(0.1f); });
    }
    Guide().Finish();
    auto* settle = DialogManager::Open<SettleDialog>(0);  // on the screens' layer, as the battle opens it
    ASSERT_NE(settle, nullptr);
    StepSeconds(0.2f);
    ASSERT_EQ(Guide().Showing(), GuideModule::STEP_SETTLE);
    {
        SCOPED_TRACE("the settlement's step");
        ExpectNothingCovered(settle->buttonsArea.Get(), {settle->txtGoldNum->GetTransform(), settle->txtADNum->GetTransform()},
                             [this] { StepSeconds(0.1f); });
    }
}

TEST_F(Tutorial, APlayerWhoHasPlayedBeforeIsNotTaughtAgain) {
    CounterInfo& counter = CounterInfo::instance();
    counter.guideStep = 0;
    counter.atkSpeedLevel(1);
    // Analysis works out the seen steps from the record alone: one bought level is enough for the
    // upgrade and watch steps, and a later location for all of them.
    Guide().Analysis();
    EXPECT_EQ(counter.guideStep, GuideModule::STEP_UPGRADE | GuideModule::STEP_WATCH) << "one who has bought knows where gold comes from";
    counter.locationID = 3;
    Guide().Analysis();
    EXPECT_EQ(counter.guideStep, GuideModule::ALL_STEPS);
    // TearDown resets the speed level but not the location, so it is put back here before the
    // battle reads the counters again.
    counter.locationID = 0;
    counter.atkSpeedLevel(0);
}

TEST_F(Tutorial, StatisticsCountFromTheGamesEvents) {
    StatsModule& stats = *StatsModule::instance();
    stats.Resync();
    StatsInfo& record = PlayerData::statsInfo();
    UserInfo& user = UserInfo::instance();
    // With all steps marked as seen, the gold and fragments below bring up no tutorial.
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;

    user.AddGold(BigInt(100));
    EXPECT_TRUE(user.ConsumeGold(BigInt(60)));
    EXPECT_EQ(record.goldEarned, BigInt(100)) << "spending is not earning";
    for (int i = 0; i < 3; ++i) user.AddCollectedNum();
    user.ClearCollectedNum();
    user.AddCollectedNum();
    // Three fragments, a cleared bar and one more make 4: emptying the bar takes nothing from the
    // total.
    EXPECT_EQ(record.fragmentsBroken, 4);
    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 1);
    EXPECT_EQ(record.buildingsFlattened, 1);
    // A building restored as down after a restart announces its fall again: still one. The next
    // fight's fall counts.
    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 1);
    EXPECT_EQ(record.buildingsFlattened, 1);
    // State 0 arms the count again, so only the next 1 raises it to 2.
    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
    BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 1);
    EXPECT_EQ(record.buildingsFlattened, 2);

    // The best minute: 100 then 50 within a minute make 150; once the 100 is over a minute old,
    // the window holds less and the best stays.
    const double played = record.playSeconds;
    stats.Tick(30);
    user.AddGold(BigInt(50));
    EXPECT_EQ(record.bestGoldPerMinute, BigInt(150));
    // The clock now stands at 61 seconds: the 100 from second 0 has left the window, while the 50
    // from second 30 is still in it.
    stats.Tick(31);
    EXPECT_EQ(stats.WindowGold(), BigInt(50));
    user.AddGold(BigInt(20));
    // The window now holds 50 + 20 = 70, below the best of 150.
    EXPECT_EQ(record.bestGoldPerMinute, BigInt(150));
    EXPECT_NEAR(record.playSeconds - played, 61, 1e-9);
    // Gold for time away is earned, but not at a rate of play.
    stats.ExcludeFromRate(BigInt(5000));
    user.AddGold(BigInt(5000));
    // 100 + 50 + 20 + 5000; the 60 spent is not taken off.
    EXPECT_EQ(record.goldEarned, BigInt(5170));
    EXPECT_EQ(record.bestGoldPerMinute, BigInt(150));

    // The frame tick adds play time; the batch keeps the record.
    BaseFramework::EventManager::InvokeEvent(EventID::ON_UPDATE);
    PlayerData::SaveAllNow();
    StatsInfo::Forget();
    EXPECT_EQ(PlayerData::statsInfo().goldEarned, BigInt(5170));
    EXPECT_EQ(PlayerData::statsInfo().fragmentsBroken, 4);
    EXPECT_EQ(PlayerData::statsInfo().buildingsFlattened, 2);
    EXPECT_TRUE(PlayerData::statsInfo().fallCounted) << "kept, so that a restart does not count the fall again";
    EXPECT_EQ(PlayerData::statsInfo().bestGoldPerMinute, BigInt(150));
}

TEST(MapPageRows, TheCurrentMapsLocationsDoneCurrentAndAhead) {
    std::vector<MapBean> maps;
    // Locations 0 to 2 belong to map 1 and 3 to 6 to map 2. The reward is 100 * (id + 1), so
    // location 4 pays 500.
    for (int id = 0; id < 7; ++id) maps.emplace_back(id, id < 3 ? 1 : 2, id, std::to_string(100 * (id + 1)), "1", "1", 20);
    const auto rows = MapPage::Rows(maps, 4);
    ASSERT_EQ(rows.size(), 4u) << "only the second map's locations";
    EXPECT_EQ(rows[0].locationID, 3);
    // Numbers count from 1 within the map, not from the location's id.
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].state, MapPage::State::Done);
    EXPECT_EQ(rows[1].state, MapPage::State::Current);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].reward, BigInt(500));
    EXPECT_EQ(rows[2].state, MapPage::State::Ahead);
    EXPECT_EQ(rows[3].state, MapPage::State::Ahead);
    EXPECT_EQ(MapPage::Rows(maps, 0).front().state, MapPage::State::Current) << "a new map has nothing done";
    // Ids 7 and -1 are in no map, which gives an empty list rather than an error.
    EXPECT_TRUE(MapPage::Rows(maps, 7).empty());
    EXPECT_TRUE(MapPage::Rows(maps, -1).empty());
}

// Another map than the one under attack: a cleared one all done, an open one up to where travel
// arrives, a locked or unseen one all ahead; and the maps' standing from the record.
TEST(MapPageRows, OtherMapsDoneUpToTheirLastLocationOrAhead) {
    std::vector<MapBean> maps;
    for (int id = 0; id < 7; ++id) maps.emplace_back(id, id < 3 ? 1 : 2, id, "1", "1", "1", 20);
    auto states = [&](std::int32_t map, std::int32_t here, bool allDone) {
        std::vector<MapPage::State> out;
        for (const MapPage::Row& r : MapPage::RowsOfMap(maps, map, here, allDone)) out.push_back(r.state);
        return out;
    };
    using S = MapPage::State;
    // allDone outranks the position: location 2 is passed as the current one and still reads as
    // done.
    EXPECT_EQ(states(1, 2, true), (std::vector<S>{S::Done, S::Done, S::Done}));
    EXPECT_EQ(states(2, 5, false), (std::vector<S>{S::Done, S::Done, S::Current, S::Ahead}));
    // A position of -1 matches no location, so nothing is done or current.
    EXPECT_EQ(states(2, -1, false), (std::vector<S>{S::Ahead, S::Ahead, S::Ahead, S::Ahead}));
    EXPECT_TRUE(states(3, -1, false).empty());

    MapsInfo record;
    using M = TravelModule::MapState;
    // The second argument is the map asked about, the third the map under attack.
    EXPECT_EQ(TravelModule::StateOf(record, 1, 1), M::Current);
    EXPECT_EQ(TravelModule::StateOf(record, 2, 1), M::Locked);
    record.Clear(1);
    EXPECT_EQ(TravelModule::StateOf(record, 2, 1), M::Open);
    EXPECT_EQ(TravelModule::StateOf(record, 1, 2), M::Done);
    // Map 2 is under attack but not cleared, so map 3 stays locked.
    EXPECT_EQ(TravelModule::StateOf(record, 3, 2), M::Locked);
    record.Reach(4, 40);  // a map reached without its predecessors cleared (an old save) is open
    EXPECT_EQ(TravelModule::StateOf(record, 4, 2), M::Open);
    EXPECT_EQ(TravelModule::FirstLocation(maps, 2), 3);
    EXPECT_EQ(TravelModule::LastLocation(maps, 2), 6);
    EXPECT_EQ(TravelModule::LastLocation(maps, 9), -1);
    EXPECT_EQ(TravelModule::MapIDs(maps), (std::vector<std::int32_t>{1, 2}));
}

TEST(StatsPageTime, PlayTimeReadsInTheLargestUnits) {
    EXPECT_EQ(StatsPage::FormatPlayTime(0), "0s");
    // Fractions are cut off, not rounded, so a second counts once it is complete.
    EXPECT_EQ(StatsPage::FormatPlayTime(59.9), "59s");
    EXPECT_EQ(StatsPage::FormatPlayTime(725), "12m 05s");
    // Two units at most, the smaller padded to two digits: 11250 seconds are 3 hours and 7
    // minutes, and the last 30 seconds are dropped.
    EXPECT_EQ(StatsPage::FormatPlayTime(3 * 3600 + 7 * 60 + 30), "3h 07m");
}

}  // namespace
