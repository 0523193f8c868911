// The main screen over the real battle, driven through pointer events, and pictures of it and of
// the guide's overlay checked where a player would look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/SceneManager.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideMask.h"
#include "battle/guide/GuideModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/AchievementInfo.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "engine/platform/Screen.h"
#include "engine/render/GlTestContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "numbers/NumberFormat.h"
#include "ui/DialogFixture.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BetterSlider.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"
#include "ui/main/PageView.h"

using BaseFramework::UI::DialogManager;
using engine::test::GlTestContext;

namespace {

class MainScreen : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        engine::KeyValueStore::Default().DeleteAll();
        DialogFixture::SetUp();
        UserInfo::instance().Gold = BigInt("0");
        UserInfo::instance().CollectedNum = 0;
        CounterInfo::instance().removedAD = false;
        GameLogic::Battle::BattleModule::instance()->ResumeFight();
        dialog = DialogManager::Open<MainDialog>(0);
        ASSERT_NE(dialog, nullptr);
        StepSeconds(1.0f);  // the first frame, the default page's glide and the click guard
    }
    void TearDown() override {
        // The clicks buy through the real battle: the next case starts at the first levels again.
        CounterInfo& counter = CounterInfo::instance();
        counter.atkPowerLevel(0);
        counter.atkSpeedLevel(0);
        counter.atkNumLevel(0);
        PlayerData::achievementInfo().earned.clear();
        GameLogic::Battle::BattleModule::instance()->RefreshCounterValues();
        DialogFixture::TearDown();
        SceneManager::Reset();
        engine::KeyValueStore::Default().DeleteAll();
    }
    void ClickOn(engine::Component* c) {
        pointer.Click(ScreenPointOf(c->GetTransform()));
        StepSeconds(0.2f);
    }
    BottomMenu* Menu() { return dialog->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>(); }
    PageView* View() { return dialog->GetTransform()->Find("PageView")->GetSceneObject()->GetComponent<PageView>(); }
    float Scroll() { return View()->GetComponent<engine::ScrollRect>()->GetHorizontalNormalizedPosition(); }
    engine::Button* Tab(int i) { return Menu()->tbs[static_cast<size_t>(i)].Get(); }

    MainDialog* dialog = nullptr;
};

TEST_F(MainScreen, OpensOnTheUpgradePageWithTheRecordsShown) {
    EXPECT_EQ(Menu()->selectedIdx, 2);
    EXPECT_EQ(View()->currentPageIndex, 2);
    EXPECT_NEAR(Scroll(), 0.5f, 0.01f);
    EXPECT_EQ(dialog->txtGold->GetText(), "0");
    EXPECT_EQ(dialog->atkPower->txtLevel->GetText(), "Lv.1");
    const auto& power = *GameLogic::Battle::BattleModule::instance()->atkPowerBeanList;
    EXPECT_EQ(dialog->atkPower->txtCosume->GetText(), BigInt(power[0].Price).ToUnitFormat());
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(dialog->taskNum, static_cast<float>(building->mapBean.CollectNum));
}

TEST_F(MainScreen, TabsPageTheViewAndADragSettlesOnTheNearestPage) {
    ClickOn(Tab(0));
    StepSeconds(0.8f);
    EXPECT_EQ(Menu()->selectedIdx, 0);
    EXPECT_NEAR(Scroll(), 0.0f, 0.01f);
    EXPECT_EQ(Tab(0)->GetComponent<engine::UIImage>()->GetSprite(), Menu()->sptSelected);
    EXPECT_EQ(Tab(2)->GetComponent<engine::UIImage>()->GetSprite(), Menu()->sptNormal);
    ClickOn(Tab(4));
    StepSeconds(0.8f);
    EXPECT_NEAR(Scroll(), 1.0f, 0.01f);

    // Drag the pages left by most of a page: the view settles on the next... here the previous
    // page (we are on the last), and the tab follows.
    const engine::Vec2 start = ScreenPointOf(View()->GetTransform());
    pointer.Press(start);
    Step();
    for (int i = 1; i <= 10; ++i) {
        pointer.MoveTo({start.x + 50.0f * i, start.y});
        Step();
    }
    pointer.Release();
    StepSeconds(0.6f);
    EXPECT_EQ(View()->currentPageIndex, 3);
    EXPECT_EQ(Menu()->selectedIdx, 3);
    EXPECT_NEAR(Scroll(), 0.75f, 0.02f);
}

TEST_F(MainScreen, AnUpgradeButtonIsEnabledExactlyWhenTheGoldPaysItsPrice) {
    AtkBtn* power = dialog->atkPower.Get();
    const BigInt price = power->price;
    ASSERT_TRUE(BigInt("0") < price);
    UserInfo::instance().AddGold(price - BigInt(1));
    EXPECT_FALSE(power->btn->GetInteractable());
    EXPECT_NE(power->btn->GetComponent<engine::UIImage>()->GetSprite(), power->sptNormal);
    ClickOn(power->btn.Get());
    EXPECT_EQ(CounterInfo::instance().atkPowerLevel(), 0) << "a grey button does not buy";

    UserInfo::instance().AddGold(BigInt(1));
    EXPECT_TRUE(power->btn->GetInteractable());
    EXPECT_EQ(power->btn->GetComponent<engine::UIImage>()->GetSprite(), power->sptNormal);
    EXPECT_EQ(dialog->txtGold->GetText(), price.ToUnitFormat());
    ClickOn(power->btn.Get());
    EXPECT_EQ(CounterInfo::instance().atkPowerLevel(), 1);

    // The top level shows its mark and stays grey whatever the gold.
    const auto n = static_cast<int>(GameLogic::Battle::BattleModule::instance()->atkPowerBeanList->size());
    CounterInfo::instance().atkPowerLevel(n - 1);
    EXPECT_EQ(power->txtLevel->GetText(), "Lv.Max");
    EXPECT_EQ(power->txtCosume->GetText(), "∞");
    UserInfo::instance().AddGold(BigInt("999999999999999999999"));
    EXPECT_FALSE(power->btn->GetInteractable());
    CounterInfo::instance().atkPowerLevel(0);
}

// Time away is paid before the welcome back shows: the counter leaves it out until "Collect",
// then counts up to the purse (at once under reduced motion), while the cards follow the purse.
TEST_F(MainScreen, TheCounterShowsTheGoldAwayOnlyOnceCollected) {
    AtkBtn* power = dialog->atkPower.Get();
    const BigInt price = power->price;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        ReducedMotion::Set(reduced);
        const BigInt before = UserInfo::instance().Gold;
        const std::string shownBefore = dialog->txtGold->GetText();
        OfflineIncomeReport income;
        income.awaySeconds = 3600;
        income.gold = price;
        UserInfo::instance().AddGold(income.gold);
        WelcomeBackDialog* welcome = WelcomeBackDialog::Show(income);
        ASSERT_NE(welcome, nullptr);
        StepSeconds(0.3f);
        EXPECT_EQ(dialog->txtGold->GetText(), shownBefore) << "the uncollected gold is left out";
        EXPECT_TRUE(power->btn->GetInteractable()) << "the card follows the gold owned";

        ClickOn(welcome->btnCollect.Get());
        if (!reduced) {
            const BigInt midway = dialog->ShownGold();
            EXPECT_TRUE(before < midway && midway < before + price) << midway.ToUnitFormat();
            StepSeconds(MainDialog::COUNT_UP_SECONDS);
        }
        EXPECT_EQ(dialog->txtGold->GetText(), UserInfo::instance().Gold.ToUnitFormat());
        EXPECT_EQ(dialog->ShownGold(), UserInfo::instance().Gold);
        StepSeconds(0.5f);
    }
    ReducedMotion::Set(false);
}

// A welcome back shown while the loading screen was still up: the main screen opening under it
// leaves its gold out too.
TEST_F(MainScreen, AMainScreenOpeningUnderTheWelcomeBackLeavesItsGoldOut) {
    dialog->GetSceneObject()->GetWorld().Destroy(dialog->GetSceneObject());
    StepSeconds(0.2f);
    ASSERT_EQ(DialogManager::GetDialog<MainDialog>(), nullptr);
    OfflineIncomeReport income;
    income.awaySeconds = 3600;
    income.gold = BigInt(500);
    UserInfo::instance().AddGold(income.gold);
    WelcomeBackDialog* welcome = WelcomeBackDialog::Show(income);
    ASSERT_NE(welcome, nullptr);
    dialog = DialogManager::Open<MainDialog>(0);
    ASSERT_NE(dialog, nullptr);
    StepSeconds(0.3f);
    EXPECT_EQ(dialog->ShownGold(), UserInfo::instance().Gold - income.gold);
    ClickOn(welcome->btnCollect.Get());
    StepSeconds(MainDialog::COUNT_UP_SECONDS);
    EXPECT_EQ(dialog->ShownGold(), UserInfo::instance().Gold);
}

// Gold that pays this level with enough left for its price again but not for the next one:
// after the purchase each button stands for the price it now shows.
TEST_F(MainScreen, APurchaseLeavesItsButtonGreyWhenTheNewPriceIsOutOfReach) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    auto* battle = GameLogic::Battle::BattleModule::instance();
    // Every achievement already earned: the first purchase's reward would otherwise pay for the next.
    std::vector<std::int32_t>& earned = PlayerData::achievementInfo().earned;
    for (const AchievementDef& def : AchievementModule::instance()->List()) earned.push_back(def.id);
    auto prices = [](const auto* ladder) {
        std::vector<std::string> p;
        for (const auto& row : *ladder) p.push_back(row.Price);
        return p;
    };
    struct Ladder {
        const char* name;
        engine::Ref<AtkBtn> MainDialog::*slot;
        std::int32_t (CounterInfo::*level)() const;
        std::vector<std::string> prices;
    };
    std::vector<Ladder> ladders = {{"power", &MainDialog::atkPower, &CounterInfo::atkPowerLevel, prices(battle->atkPowerBeanList)},
                                   {"speed", &MainDialog::atkSpeed, &CounterInfo::atkSpeedLevel, prices(battle->atkSpdBeanList)},
                                   {"catapults", &MainDialog::atkNum, &CounterInfo::atkNumLevel, prices(battle->atkNumBeanList)}};
    for (const Ladder& l : ladders) {
        SCOPED_TRACE(l.name);
        const BigInt now(l.prices[0]), next(l.prices[1]);
        ASSERT_TRUE(now < next) << "the second level costs more than the first";
        UserInfo::instance().Gold = now + next - BigInt(1);
        UserInfo::instance().AddGold(BigInt(0));
        AtkBtn* button = (dialog->*l.slot).Get();
        ASSERT_TRUE(button->btn->GetInteractable());
        ClickOn(button->btn.Get());
        ASSERT_EQ((CounterInfo::instance().*l.level)(), 1) << "bought through the battle";
        EXPECT_EQ(UserInfo::instance().Gold, next - BigInt(1));
        EXPECT_EQ(button->price, next);
        EXPECT_FALSE(button->btn->GetInteractable()) << "the new price is beyond the gold left";
        EXPECT_FALSE(button->btn->GetComponent<engine::UIImage>()->GetSprite() == button->sptNormal) << "and looks it";
    }
}

TEST_F(MainScreen, TheBombTakesClicksOnlyWhenTheBarIsFullAndWipesTheBuilding) {
    engine::Button* bomb = dialog->btnBomb.Get();
    const int target = static_cast<int>(dialog->taskNum);
    ASSERT_GT(target, 1);
    EXPECT_EQ(dialog->btnBombState, 1);
    UserInfo::instance().AddCollectedNum();
    EXPECT_NEAR(dialog->sld->GetValue(), std::max(0.1f, 1.0f / target), 1e-4f);
    ClickOn(bomb);
    EXPECT_EQ(UserInfo::instance().CollectedNum, 1) << "a half-grey bomb takes no click";

    UserInfo::instance().CollectedNum = target - 1;
    UserInfo::instance().AddCollectedNum();
    EXPECT_EQ(dialog->btnBombState, 2);
    EXPECT_FLOAT_EQ(dialog->sld->GetValue(), 1.0f);
    StepSeconds(0.25f);
    EXPECT_GT(bomb->GetTransform()->GetLocalScale().x, 1.05f) << "the full bomb pulses";
    EXPECT_TRUE(bomb->IsInteractable());
    EXPECT_TRUE(bomb->GetComponent<engine::UIImage>()->IsRaycastTarget());
    // The click empties the bar at once; the fragments it brings down land and fill it again.
    struct FirstCount {
        int value = -1;
        void OnChanged() {
            if (value < 0) value = UserInfo::instance().CollectedNum;
        }
    } first;
    const BaseFramework::EventCallback<> watch(&first, &FirstCount::OnChanged);
    BaseFramework::EventManager::AddEvent(EventID::COLLECTEDNUM_CHANGED, watch);
    ClickOn(bomb);  // through the pointer, as a player presses it
    BaseFramework::EventManager::RemoveEvent(EventID::COLLECTEDNUM_CHANGED, watch);
    EXPECT_EQ(first.value, 0);
    EXPECT_EQ(dialog->btnBombState, 1);
    EXPECT_FLOAT_EQ(bomb->GetTransform()->GetLocalScale().x, 1.0f);
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->AttachedFragmentCount(), 0) << "the bomb wiped the building out";
}

// Reduced motion holds the full bomb still, also when it is switched while the bomb pulses, and
// pages without a glide; the notation rewrites the numbers already shown.
TEST_F(MainScreen, ComfortSettingsReachTheBombAndTheNumbersOnScreen) {
    // The tutorial is seen with pictures and tests of its own; here its steps would take the clicks.
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    engine::Transform* bomb = dialog->btnBomb->GetTransform();
    ReducedMotion::Set(true);
    UserInfo::instance().CollectedNum = static_cast<int>(dialog->taskNum) - 1;
    UserInfo::instance().AddCollectedNum();
    ASSERT_EQ(dialog->btnBombState, 2);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bomb->GetLocalScale().x, 1.0f) << "no pulse under reduced motion";
    ReducedMotion::Set(false);
    dialog->ApplyBombMotion();
    StepSeconds(0.25f);
    EXPECT_GT(bomb->GetLocalScale().x, 1.05f) << "the pulse starts when the setting goes off";
    ReducedMotion::Set(true);
    dialog->ApplyBombMotion();
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(bomb->GetLocalScale().x, 1.0f) << "and stops at once when it comes on";

    // A tab brings its page at once, without the glide across the screen.
    ClickOn(Tab(4));
    EXPECT_FLOAT_EQ(Scroll(), 1.0f) << "the page is there in the frame of the click";
    ReducedMotion::Set(false);
    ClickOn(Tab(0));
    EXPECT_GT(Scroll(), 0.05f) << "without the setting the view glides";

    UserInfo::instance().Gold = BigInt("1234567");
    UserInfo::instance().AddGold(BigInt(0));
    NumberFormat::Set(NumberFormat::Notation::Digits);
    dialog->RefreshNumbers();
    EXPECT_EQ(dialog->txtGold->GetText(), "1,234,567");
    NumberFormat::Set(NumberFormat::Notation::Units);
    dialog->RefreshNumbers();
    EXPECT_EQ(dialog->txtGold->GetText(), "1.2M");
}

TEST_F(MainScreen, RemoveAdsHidesItsButtonAndSetsTheFlag) {
    ClickOn(dialog->btnRemoveAD.Get());
    EXPECT_TRUE(CounterInfo::instance().removedAD);
    EXPECT_FALSE(dialog->btnRemoveAD->GetSceneObject()->IsActiveSelf());
    CounterInfo::instance().removedAD = false;
}

TEST(GuideModuleTest, RunsItsActionAtEveryGuideMove) {
    int runs = 0;
    GuideModule::instance()->SetGuideNextAction(nullptr);
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
    GuideModule::instance()->SetGuideNextAction([&] { ++runs; });
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
    EXPECT_EQ(runs, 2);
    GuideModule::instance()->SetGuideNextAction(nullptr);
}

}  // namespace

namespace {

// On a wide window (a landscape monitor in full screen) the paged view still frames one page:
// the pages beside it must not show at its sides.
TEST_F(MainScreen, OnAWideScreenThePagedViewFramesOnePage) {
    engine::Screen::SetSize(1280, 1024);
    StepSeconds(0.1f);
    auto* view = static_cast<engine::UIRect*>(View()->GetTransform());
    auto* page = static_cast<engine::UIRect*>(view->Find("Pages/Page2"));
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(view->GetRect().width, page->GetRect().width, 0.5f);
    engine::Screen::SetSize(540, 960);
}

}  // namespace
