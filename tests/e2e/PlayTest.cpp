// The game played as a newcomer plays it, without a window: the bar's target at each location
// the settlement delivers, and the tutorial's steps however the player acts.
#include <gtest/gtest.h>

#include <string>

#include "PlaySession.h"
#include "battle/BattleModule.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideMask.h"
#include "battle/guide/GuideModule.h"
#include "data/player/CounterInfo.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/main/AtkBtn.h"

namespace {

using GameLogic::Battle::BattleModule;
using Play = e2e::PlaySession;

// From location 2 on the map's targets grow: the bar must fill at the delivered location's own.
TEST_F(Play, TheBarFillsAtTheTargetOfEachDeliveredLocation) {
    BattleModule* battle = BattleModule::instance();
    const std::int32_t first = battle->GetMapBeanByLocationID(CounterInfo::instance().locationID).CollectNum;
    EXPECT_EQ(main->taskNum, static_cast<float>(first));
    bool grew = false;
    for (int i = 0; i < 3; ++i) {
        // What the settlement does before the delivery.
        engine::KeyValueStore::Default().DeleteAll();
        battle->DeliverToNextScene();
        Seconds(0.5);
        const std::int32_t target = battle->GetMapBeanByLocationID(CounterInfo::instance().locationID).CollectNum;
        grew |= target != first;
        EXPECT_EQ(main->taskNum, static_cast<float>(target)) << "at location " << CounterInfo::instance().locationID;
    }
    EXPECT_TRUE(grew) << "the content gives a later location another target";
}

}  // namespace

namespace {

using BaseFramework::UI::DialogManager;

enum class Way { Tap, Key };
struct Act {
    const char* name;
    Way way;
    bool upgradeFirst;  ///< buys at the upgrade step; otherwise waits for the bar and bombs first
};

// A newcomer plays the first location through, acting on each step of the tutorial as it shows,
// by tapping or by the keys; or lets the upgrade step wait until the bar is full and the bomb
// comes first. Whichever the way, every step shows and ends done, and a card bought is grey as
// soon as the gold left is below its new price.
class Tutorial : public e2e::PlaySession, public ::testing::WithParamInterface<Act> {
protected:
    bool Shows(std::int32_t step) {
        return GuideModule::instance()->Showing() == step && DialogManager::IsDialogShowing<GuideDialog>();
    }
    void Do(engine::Button* button, engine::KeyCode key) {
        if (GetParam().way == Way::Tap)
            TapOn(button->GetTransform());
        else
            Tap(key);
    }
};

TEST_P(Tutorial, EveryStepShowsAndEndsHoweverThePlayerActs) {
    GuideModule* guide = GuideModule::instance();
    AtkBtn* speed = main->atkSpeed.Get();
    std::int32_t shown = 0;
    bool bombed = false;
    for (double t = 0; t < 400 && CounterInfo::instance().guideStep != GuideModule::ALL_STEPS; t += 0.1) {
        Seconds(0.1);
        if (Shows(GuideModule::STEP_WATCH)) {
            // The opening shows where the gold will come from, holds nothing back and goes with the first gold.
            shown |= GuideModule::STEP_WATCH;
            EXPECT_EQ(UserInfo::instance().Gold, BigInt(0));
            engine::Vec3 c[4];
            static_cast<engine::UIRect*>(speed->btn->GetTransform())->GetWorldCorners(c);
            EXPECT_FALSE(DialogManager::GetDialog<GuideDialog>()->mask->IsRaycastLocationValid({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2}))
                << "the cards stay in reach";
        } else if (Shows(GuideModule::STEP_UPGRADE) && (GetParam().upgradeFirst || bombed)) {
            shown |= GuideModule::STEP_UPGRADE;
            // The card the step points at (the first one the gold paid when it showed), its key
            // and its level.
            auto* mask = DialogManager::GetDialog<GuideDialog>()->mask.Get();
            const bool power = mask->target.Get() == main->atkPower->btn->GetTransform();
            AtkBtn* card = power ? main->atkPower.Get() : speed;
            auto level = [power] {
                return power ? CounterInfo::instance().atkPowerLevel() : CounterInfo::instance().atkSpeedLevel();
            };
            ASSERT_TRUE(power || mask->target.Get() == speed->btn->GetTransform()) << "the step points at an upgrade";
            // Gold for this level and more than the last one's price left after it.
            if (UserInfo::instance().Gold < card->price * 2) continue;
            const std::int32_t before = level();
            Do(card->btn.Get(), power ? engine::KeyCode::Alpha1 : engine::KeyCode::Alpha2);
            EXPECT_EQ(level(), before + 1) << "bought";
            EXPECT_EQ(card->btn->GetInteractable(), UserInfo::instance().Gold >= card->price)
                << UserInfo::instance().Gold.ToString() << " gold for " << card->price.ToString();
        } else if (Shows(GuideModule::STEP_BOMB)) {
            shown |= GuideModule::STEP_BOMB;
            Do(main->btnBomb.Get(), engine::KeyCode::B);
            bombed = true;
            EXPECT_LT(static_cast<float>(UserInfo::instance().CollectedNum), main->taskNum) << "the bomb went off";
        } else if (Shows(GuideModule::STEP_SETTLE)) {
            shown |= GuideModule::STEP_SETTLE;
            auto* settle = DialogManager::GetDialog<SettleDialog>();
            ASSERT_NE(settle, nullptr);
            if (!settle->btnNext->GetSceneObject()->IsActiveInHierarchy()) continue;
            Do(settle->btnNext.Get(), engine::KeyCode::Return);
            EXPECT_FALSE(DialogManager::IsDialogShowing<SettleDialog>()) << "the reward was taken";
        }
    }
    EXPECT_EQ(shown, GuideModule::ALL_STEPS) << "each step showed";
    EXPECT_EQ(CounterInfo::instance().guideStep, GuideModule::ALL_STEPS) << "and ended done";
    EXPECT_TRUE(bombed);
    EXPECT_EQ(guide->Showing(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, Tutorial,
                         ::testing::Values(Act{"Tap", Way::Tap, true}, Act{"Key", Way::Key, true},
                                           Act{"TapBombFirst", Way::Tap, false}, Act{"KeyBombFirst", Way::Key, false}),
                         [](const ::testing::TestParamInfo<Act>& info) { return std::string(info.param.name); });

}  // namespace
