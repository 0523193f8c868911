// Achievements and the automation they unlock, over the real battle module and main screen: what
// earns each and what it pays, once only (also across a save), a save from before they were kept,
// the page's rows, the auto-buy switches and the auto-bomb.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/SceneManager.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/achieve/Achievements.h"
#include "battle/achieve/AutomationModule.h"
#include "battle/guide/GuideModule.h"
#include "data/config/ConfigBeans.h"
#include "data/player/PlayerData.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIText.h"
#include "ui/DialogFixture.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/AutoToggle.h"
#include "ui/main/MainDialog.h"
#include "ui/main/PageView.h"

using BaseFramework::UI::DialogManager;

namespace {

// Two maps of three locations.
std::vector<MapBean> TwoMaps() {
    // The loop index is both first and third argument, and indices 0 to 2 get map 1 while 3 to 5
    // get map 2. The maps therefore end at locations 2 and 5, the numbers the table below uses for
    // highestFelled.
    std::vector<MapBean> maps;
    for (int i = 0; i < 6; ++i) maps.emplace_back(i, i < 3 ? 1 : 2, i, "100", "1", "1", 20);
    return maps;
}

const AchievementDef& Def(const std::vector<AchievementDef>& list, std::int32_t id) {
    // The result refers into the caller's list, so the list has to outlive it.
    for (const AchievementDef& d : list)
        if (d.id == id) return d;
    // A miss still has to return a reference, so this one is static and stays valid. ADD_FAILURE
    // marks the test as failed but lets it run on.
    static const AchievementDef none{};
    ADD_FAILURE() << "no achievement " << id;
    return none;
}

// One achievement with two sets of facts on either side of its target. Empty braces for below
// stand for facts at their defaults, as in the rows where a single event is enough.
struct HoldCase {
    const char* what;
    std::int32_t id;
    AchievementFacts below, reached;  // just short of it, and at it
};

class AchievementConditions : public ::testing::TestWithParam<HoldCase> {};

TEST_P(AchievementConditions, HoldExactlyFromTheirTarget) {
    const HoldCase& c = GetParam();
    const std::vector<MapBean> maps = TwoMaps();
    const std::vector<AchievementDef> list = Achievements::Build(maps);
    const AchievementDef& def = Def(list, c.id);
    EXPECT_FALSE(Achievements::Holds(def, c.below, maps)) << c.what;
    EXPECT_TRUE(Achievements::Holds(def, c.reached, maps)) << c.what;
    // Short of the target, the progress shown may not run past it.
    EXPECT_LE(Achievements::Progress(def, c.below, maps), def.target);
}

// Builds facts in which only the named field differs from the default, so a row fails for that
// field alone. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
AchievementFacts F(void (*set)(AchievementFacts&)) {
    AchievementFacts f;
    set(f);
    return f;
}

// Locations count from 0: felling location 1 leaves map 1 open and felling 2 clears it. The ending
// has the same boundary as map 2, 4 against 5, because map 2 is the last one in this table.
INSTANTIATE_TEST_SUITE_P(Table, AchievementConditions, ::testing::Values(
    HoldCase{"first upgrade", 1, {}, F([](AchievementFacts& f) { f.upgrades = 1; })},
    HoldCase{"first building", 2, {}, F([](AchievementFacts& f) { f.buildings = 1; })},
    HoldCase{"1K fragments", 6, F([](AchievementFacts& f) { f.fragments = 999; }), F([](AchievementFacts& f) { f.fragments = 1000; })},
    HoldCase{"1T gold", 12, F([](AchievementFacts& f) { f.goldEarned = 9.99e11; }), F([](AchievementFacts& f) { f.goldEarned = 1e12; })},
    HoldCase{"power 25 (as the card shows it)", 14, F([](AchievementFacts& f) { f.powerLevel = 24; }),
             F([](AchievementFacts& f) { f.powerLevel = 25; })},
    HoldCase{"speed 50", 18, F([](AchievementFacts& f) { f.speedLevel = 49; }), F([](AchievementFacts& f) { f.speedLevel = 50; })},
    HoldCase{"3 catapults", 19, F([](AchievementFacts& f) { f.catapults = 2; }), F([](AchievementFacts& f) { f.catapults = 3; })},
    HoldCase{"first bomb", 21, {}, F([](AchievementFacts& f) { f.bombs = 1; })},
    HoldCase{"an hour away", 23, F([](AchievementFacts& f) { f.awaySeconds = 3599; }), F([](AchievementFacts& f) { f.awaySeconds = 3600; })},
    HoldCase{"map 1 cleared: its last location felled", 101, F([](AchievementFacts& f) { f.highestFelled = 1; }),
             F([](AchievementFacts& f) { f.highestFelled = 2; })},
    HoldCase{"map 2 cleared", 102, F([](AchievementFacts& f) { f.highestFelled = 4; }), F([](AchievementFacts& f) { f.highestFelled = 5; })},
    HoldCase{"the ending: the last location of the last map", 200, F([](AchievementFacts& f) { f.highestFelled = 4; }),
             F([](AchievementFacts& f) { f.highestFelled = 5; })}));

TEST(AchievementList, HasOneAchievementPerMapAndPaysSettlementRewards) {
    const std::vector<MapBean> maps = TwoMaps();
    const std::vector<AchievementDef> list = Achievements::Build(maps);
    int perMap = 0;
    // The comparison adds 0 or 1 for each entry. Six locations but only two different map ids must
    // give 2.
    for (const AchievementDef& d : list) perMap += d.measure == AchievementMeasure::MapCleared;
    EXPECT_EQ(perMap, 2) << "one for each MapID of the table";
    EXPECT_EQ(Def(list, Achievements::MAP_BASE + 2).unlocks, AutomationInfo::BOMB) << "the second map unlocks the auto-bomb";
    EXPECT_EQ(Def(list, Achievements::POWER_25).unlocks, AutomationInfo::POWER);
    EXPECT_EQ(Def(list, Achievements::SPEED_25).unlocks, AutomationInfo::SPEED);
    EXPECT_EQ(Def(list, Achievements::CATAPULTS_3).unlocks, AutomationInfo::CATAPULTS);
    for (const AchievementDef& d : list) {
        EXPECT_GT(d.rewardTimes, 0) << d.id;
        // The reward is the settlement times rewardTimes. An achievement that pays two settlements
        // of 405 gives 810.
        EXPECT_EQ(Achievements::Reward(d, BigInt(405)), BigInt(405) * d.rewardTimes) << d.id;
    }
}

// Runs the achievement and automation modules against the real singletons. Their state and the
// key-value store outlive a test, so both are cleared before and after each one. Tests change the
// player's records directly, call Check or Run, and compare gold, records and the texts collected
// in announced.
class Achieve : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        // The store is emptied and the cached records dropped before the base set-up, so nothing
        // it starts can pick up data from an earlier test.
        engine::KeyValueStore::Default().DeleteAll();
        PlayerData::Forget();
        DialogFixture::SetUp();
        CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
        UserInfo::instance().Gold = BigInt("0");
        // Auto-buy does nothing until a location is being fought, so the fight is started here for
        // the tests that buy.
        GameLogic::Battle::BattleModule::instance()->ResumeFight();
        BattleSeams::AnnounceAchievement = [this](const std::string& text) { announced.push_back(text); };
        // The first Check after a Resync sums up what is already held in one message. It is used
        // up here while nothing is held, so that later grants in a test get a toast of their own.
        Module().Resync();
        Module().Check();  // a new game: the quiet first check finds nothing
        announced.clear();
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before anything else is taken down.
        BattleSeams::AnnounceAchievement = nullptr;
        DialogFixture::TearDown();
        SceneManager::Reset();
        engine::KeyValueStore::Default().DeleteAll();
        PlayerData::Forget();
        // The resync comes last, after the records are gone, so the module does not carry this
        // test's state into the next.
        Module().Resync();
    }
    static AchievementModule& Module() { return *AchievementModule::instance(); }
    // The unit in which rewards are paid: the gold of the location the player is at now. The value
    // changes with locationID, so it has to be read at the location where the reward was granted.
    static BigInt Settlement() {
        return BigInt(GameLogic::Battle::BattleModule::instance()->GetMapBeanByLocationID(CounterInfo::instance().locationID).GoldNum);
    }
    std::vector<std::string> announced;
};

TEST_F(Achieve, IsEarnedOncePaysItsRewardAndStaysEarnedAcrossASave) {
    UserInfo& user = UserInfo::instance();
    EXPECT_EQ(Module().Check(), 0);
    // Setting the level directly costs no gold, so the difference measured below is the reward
    // alone.
    CounterInfo::instance().atkSpeedLevel(1);
    const BigInt before = user.Gold;
    EXPECT_EQ(Module().Check(), 1);
    EXPECT_TRUE(AchievementModule::IsEarned(Achievements::FIRST_UPGRADE));
    EXPECT_EQ(user.Gold - before, Settlement() * 2);
    EXPECT_EQ(announced.size(), 1u) << "a toast for it";
    EXPECT_EQ(Module().Check(), 0) << "once only";

    PlayerData::SaveAllNow();
    // Dropping the cached record makes the next access read the store. The speed level is still 1,
    // so the condition still holds and only the saved id prevents a second payment.
    AchievementInfo::Forget();
    Module().Resync();
    const BigInt kept = user.Gold;
    EXPECT_EQ(Module().Check(), 0) << "a reload does not grant it again";
    EXPECT_EQ(user.Gold, kept);
    EXPECT_EQ(PlayerData::achievementInfo().earned, std::vector<std::int32_t>{Achievements::FIRST_UPGRADE});
}

TEST_F(Achieve, AnOldSaveIsGrantedWhatItHoldsWithOneSummary) {
    CounterInfo& counter = CounterInfo::instance();
    // Standing at location 3 means that 0, 1 and 2 have fallen, hence the highestFelled of 2
    // expected below.
    counter.locationID = 3;
    counter.atkPowerLevel(9);  // "Lv.10" on the card
    PlayerData::statsInfo().buildingsFlattened = 3;
    PlayerData::statsInfo().fragmentsBroken = 1500;
    PlayerData::SaveAllNow();
    // Everything is saved first and then this one key is removed, so the other records stay as an
    // older save would have them.
    engine::KeyValueStore::Default().DeleteKey(AchievementInfo::Key());  // a save from before achievements
    AchievementInfo::Forget();
    Module().Resync();
    EXPECT_TRUE(PlayerData::achievementInfo().earned.empty()) << "reads as none earned";
    const int granted = Module().Check();
    EXPECT_GE(granted, 4);  // first upgrade, first building, 1K fragments, power 10
    for (std::int32_t id : {1, 2, 6, 13}) EXPECT_TRUE(AchievementModule::IsEarned(id)) << id;
    EXPECT_FALSE(AchievementModule::IsEarned(Achievements::MAP_BASE + 1)) << "location 3 is not the end of map 1";
    EXPECT_EQ(PlayerData::achievementInfo().highestFelled, 2) << "every location before the current one fell";
    ASSERT_EQ(announced.size(), 1u) << "one summary, not a toast each";
    // The single message has to contain the number of achievements granted.
    EXPECT_NE(announced[0].find(std::to_string(granted)), std::string::npos) << announced[0];
}

TEST_F(Achieve, ADamagedRecordKeepsWhatReadsAndAnUndecodableOneIsReported) {
    AchievementInfo& record = PlayerData::achievementInfo();
    // Repeated ids and a negative count are written out as they are. After the round trip through
    // the store, the ids appear once each and the count reads 0.
    record.earned = {1, 2, 1, 2};
    record.bombsPressed = -3;
    PlayerData::SaveAllNow();
    AchievementInfo::Forget();
    EXPECT_EQ(PlayerData::achievementInfo().earned, (std::vector<std::int32_t>{1, 2})) << "each id once";
    EXPECT_EQ(PlayerData::achievementInfo().bombsPressed, 0);

    // The entries are a local copy, so the changes below do not reach the store. The check on the
    // untouched copy shows that the two reports further down come from the replaced values.
    engine::KeyValueStore::Entries entries = engine::KeyValueStore::Default().GetEntries();
    EXPECT_TRUE(PlayerData::UnreadableRecords(entries).empty());
    entries[AchievementInfo::Key()] = std::string("bm90IGEgcmVjb3Jk");
    entries[AutomationInfo::Key()] = std::string("%%%");
    EXPECT_EQ(PlayerData::UnreadableRecords(entries),
              (std::vector<std::string>{AchievementInfo::Key(), AutomationInfo::Key()})) << "an import of them is refused";
}

TEST_F(Achieve, ThePageListsEarnedAndAheadWithProgress) {
    CounterInfo::instance().atkSpeedLevel(1);
    PlayerData::statsInfo().fragmentsBroken = 250;
    // The first upgrade has to be granted before the rows are built, or row 0 would not read as
    // earned.
    Module().Check();
    const std::vector<AchievementPage::Row> rows = AchievementPage::Rows();
    ASSERT_EQ(rows.size(), Module().List().size());
    EXPECT_TRUE(rows[0].earned);
    EXPECT_FLOAT_EQ(rows[0].fraction, 1);
    // Rows follow the order of the achievement list, so index 5 is id 6. With 250 of 1000
    // fragments its bar stands at 0.25.
    const AchievementPage::Row& fragments = rows[5];  // 1K fragments
    EXPECT_FALSE(fragments.earned);
    EXPECT_FLOAT_EQ(fragments.fraction, 0.25f);
    EXPECT_EQ(fragments.state, "250 / 1K");
}

// The page view keeps the page active beside the battle: off screen its rows are left alone (no
// texts formatted twice a second for nobody), and it shows the progress the moment it slides in.
TEST_F(Achieve, ThePageRewritesItsRowsOnlyOnScreenAndCatchesUpWhenShown) {
    auto* dialog = DialogManager::Open<MainDialog>(0);
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.2f);
    engine::Transform* pages = dialog->GetTransform()->Find("PageView/Pages");
    ASSERT_NE(pages, nullptr);
    auto* page = pages->Find("Page1")->GetSceneObject()->GetComponent<AchievementPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_GT(page->RowObjects().size(), 5u);
    engine::UIText* state = page->RowObjects()[5]->Find("TxtState")->GetSceneObject()->GetComponent<engine::UIText>();
    ASSERT_FALSE(page->OnScreen()) << "the battle's page is shown first";
    const std::string before = state->GetText();

    PlayerData::statsInfo().fragmentsBroken = 250;
    // A full second is long enough for two of the half-second refreshes, so a text that has not
    // changed shows they were skipped.
    StepSeconds(1.0f);
    EXPECT_EQ(state->GetText(), before) << "off screen, not rewritten";

    auto* view = dialog->GetTransform()->Find("PageView")->GetSceneObject()->GetComponent<PageView>();
    ASSERT_NE(view, nullptr);
    view->PageTo(1, 0.1f);
    // The slide takes 0.1 s, and the rest of the 0.3 s lets the page arrive and update its rows.
    StepSeconds(0.3f);
    ASSERT_TRUE(page->OnScreen());
    EXPECT_EQ(state->GetText(), "250 / 1K") << "caught up as it came into view";
    PlayerData::statsInfo().fragmentsBroken = 400;
    // Slightly more than one refresh interval, so the new count must have been picked up.
    StepSeconds(0.6f);
    EXPECT_EQ(state->GetText(), "400 / 1K") << "and refreshed while shown";
}

TEST_F(Achieve, AnAutoBuySwitchIsLockedOffByDefaultAndBuysExactlyWhenGoldCovers) {
    auto* battle = GameLogic::Battle::BattleModule::instance();
    CounterInfo& counter = CounterInfo::instance();
    UserInfo& user = UserInfo::instance();
    const BigInt price((*battle->atkSpdBeanList)[0].Price);
    // The card's switch: a tap does nothing while it is locked.
    auto* dialog = DialogManager::Open<MainDialog>(0);
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.2f);
    auto* toggle = dialog->atkSpeed->GetTransform()->Find("AutoToggle")->GetSceneObject()->GetComponent<AutoToggle>();
    ASSERT_NE(toggle, nullptr);
    toggle->OnClick();
    EXPECT_FALSE(PlayerData::automationInfo().autoSpeed) << "locked: the tap is refused";

    PlayerData::automationInfo().autoSpeed = true;  // on, but not yet earned
    // Ten times the price rules out a lack of gold as the reason that nothing is bought.
    user.Gold = price * 10;
    EXPECT_EQ(AutomationModule::instance()->Run(), 0) << "locked until its achievement";
    EXPECT_FALSE(AutomationModule::IsActive(AutomationInfo::SPEED));

    PlayerData::automationInfo().autoSpeed = false;
    // The id goes straight into the record instead of through Check, so no reward is paid and the
    // gold stays what the test set.
    PlayerData::achievementInfo().earned.push_back(Achievements::SPEED_25);
    EXPECT_TRUE(Module().IsUnlocked(AutomationInfo::SPEED));
    EXPECT_EQ(AutomationModule::instance()->Run(), 0) << "unlocked, but off until the player turns it on";

    toggle->OnClick();
    EXPECT_TRUE(PlayerData::automationInfo().autoSpeed) << "unlocked: the tap turns it on";
    const BigInt next((*battle->atkSpdBeanList)[1].Price);
    // With prices of 10 and 15, for example, this is 24 gold: the first level is bought and 14
    // remain, one short of the second.
    user.Gold = price + next - BigInt(1);
    EXPECT_EQ(AutomationModule::instance()->Run(), 1) << "the first level is covered";
    EXPECT_EQ(counter.atkSpeedLevel(), 1);
    EXPECT_EQ(user.Gold, next - BigInt(1));
    EXPECT_EQ(AutomationModule::instance()->Run(), 0) << "one short of the next price: nothing";
    // The gold now equals the price exactly. That has to be enough, and it leaves 0.
    user.AddGold(BigInt(1));
    EXPECT_EQ(AutomationModule::instance()->Run(), 1);
    EXPECT_EQ(user.Gold, BigInt(0));
    EXPECT_EQ(counter.atkPowerLevel(), 0) << "a ladder whose switch is off is left alone";
}

// Regression: the catapult auto-buy during the loading, before the first location was delivered,
// stood the new catapult in a scene that was not there yet.
TEST_F(Achieve, AutoBuyWaitsForALocationToBeFought) {
    // Undoes the fight that SetUp started, while the unlock, the switch and the gold are all in
    // place. The missing location is then the only thing that can hold the purchase back.
    SceneManager::Reset();
    PlayerData::achievementInfo().earned.push_back(Achievements::CATAPULTS_3);
    PlayerData::automationInfo().autoCatapults = true;
    const auto* ladder = GameLogic::Battle::BattleModule::instance()->atkNumBeanList;
    UserInfo::instance().Gold = BigInt((*ladder)[0].Price) * 2;
    EXPECT_EQ(AutomationModule::instance()->Run(), 0);
    EXPECT_EQ(CounterInfo::instance().atkNumLevel(), 0);
    GameLogic::Battle::BattleModule::instance()->ResumeFight();
    EXPECT_EQ(AutomationModule::instance()->Run(), 1) << "bought once the fight is on";
    EXPECT_EQ(CounterInfo::instance().atkNumLevel(), 1);
}

TEST_F(Achieve, TheAutoBombPressesOnlyWhenTheBarIsFull) {
    auto* dialog = DialogManager::Open<MainDialog>(0);
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.5f);
    UserInfo& user = UserInfo::instance();
    // The second map's achievement is the one that unlocks the auto-bomb. With it earned and the
    // switch on, only the bar decides.
    PlayerData::achievementInfo().earned.push_back(Achievements::MAP_BASE + 2);
    PlayerData::automationInfo().autoBomb = true;
    // For a bar of 20 this starts at 18. The first AddCollectedNum brings it to 19, where nothing
    // may happen, and the second to 20, where the press is due.
    user.CollectedNum = static_cast<int>(dialog->taskNum) - 2;
    user.AddCollectedNum();
    StepSeconds(0.5f);
    EXPECT_EQ(PlayerData::achievementInfo().bombsPressed, 0) << "one short of full";
    user.AddCollectedNum();
    StepSeconds(0.5f);
    EXPECT_EQ(PlayerData::achievementInfo().bombsPressed, 1) << "pressed as the bar filled";
    EXPECT_LT(user.CollectedNum, static_cast<int>(dialog->taskNum)) << "the bar emptied";

    PlayerData::automationInfo().autoBomb = false;
    // One more piece fills the bar again, so the count that stays at 1 is due to the switch and
    // not to a bar that is short.
    user.CollectedNum = static_cast<int>(dialog->taskNum) - 1;
    user.AddCollectedNum();
    StepSeconds(0.5f);
    EXPECT_EQ(PlayerData::achievementInfo().bombsPressed, 1) << "switched off: the player presses";
}

}  // namespace
