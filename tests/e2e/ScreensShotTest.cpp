// The game's screens as a player sees them at 540 × 960: the real game in this process, drawn
// offscreen frame by frame, each picture written to the build folder and checked by the regions a
// person would look at. One case walks the screens in the order a session shows them, since the
// game's singletons and dialogs live for the whole session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "OffscreenGame.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/guide/GuideDialog.h"
#include "battle/guide/GuideModule.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/LoadingDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/dialog/ToastDialog.h"
#include "ui/dialog/WelcomeBackDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/framework/DialogRoot.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BetterSlider.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"
#include "ui/main/StatsPage.h"
#include "ui/hud/HudDialog.h"
#include "ui/hud/TextHUD.h"
#include "ui/tip/NumberTip.h"
#include "ui/tip/TipDialog.h"
#include "engine/ui/ScrollRect.h"
#include "numbers/NumberFormat.h"
#include "engine/ui/UISystem.h"

namespace {

namespace fs = std::filesystem;
using BaseFramework::UI::DialogManager;
using namespace e2e;

class Shots : public OffscreenGame {
protected:
    void SetUp() override { StartGame(); }
};

TEST_F(Shots, LoadingMainBattleGuideToastWelcomeBackAndSettlementAt540x960) {
    // The tutorial has pictures of its own below; here the screens are seen without it.
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    // --- the loading screen: a bar part filled, its percentage written ---
    Seconds(1.0);
    {
        auto* loading = DialogManager::GetDialog<LoadingDialog>();
        ASSERT_NE(loading, nullptr) << "the loading dialog shows at the start";
        engine::Image image = Shot("loading");
        const Box fill = BoxOf(loading->imgFill->GetTransform());
        EXPECT_GT(fill.x1 - fill.x0, 20) << "the bar has filled part way";
        EXPECT_LT(fill.x1 - fill.x0, static_cast<int>(LoadingDialog::FULL_WIDTH)) << "and not yet fully";
        EXPECT_GT(Marks(image, BoxOf(loading->txt->GetTransform())), 40) << "the percentage is written";
        EXPECT_NE(loading->txt->GetText().find('%'), std::string::npos);
    }

    // --- the main screen over the battle, the gold at its widest ---
    Seconds(4.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr) << "the loading bar opened the main screen";
    UserInfo::instance().Gold = BigInt("9999" + std::string(1571, '0'));
    UserInfo::instance().AddGold(BigInt(0));
    {
        engine::Image image = Shot("main_battle");
        EXPECT_EQ(main->txtGold->GetText(), "999.9tz");
        const Box gold = BoxOf(main->txtGold->GetTransform());
        EXPECT_GT(Marks(image, gold), 150) << "the gold's digits are drawn";
        EXPECT_TRUE(Inside(gold, {0, 0, W, H}));
        // The gold's letters keep clear of the coin and the buttons beside it.
        const Box setting = BoxOf(main->btnSetting->GetTransform());
        EXPECT_LE(setting.x1, gold.x0) << "the settings button stands left of the gold";
        // The three upgrade buttons sit side by side, their prices inside their buttons.
        Box previous{-1, 0, 0, 0};
        for (AtkBtn* btn : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()}) {
            ASSERT_NE(btn, nullptr);
            const Box face = BoxOf(btn->btn->GetTransform());
            EXPECT_GE(face.x0, previous.x1) << "upgrade buttons do not overlap";
            EXPECT_TRUE(Inside(face, {0, 0, W, H}));
            previous = face;
        }
        // Every text of the screen stands out from its ground, on the cards' own colours too.
        ExpectReadable(image, main->txtBombHint.Get());
        for (AtkBtn* btn : {main->atkPower.Get(), main->atkSpeed.Get(), main->atkNum.Get()})
            for (const char* label : {"TxtTitle", "TxtLevel", "Price/TxtCosume"})
                ExpectReadable(image, btn->btn->GetTransform()->Find(label)->GetSceneObject()->GetComponent<engine::UIText>());
        // The battle between the collection bar and the upgrade page: the building's walls
        // and the catapult row are seen there, not a plain sky or lawn.
        const Box bar = BoxOf(main->sld->GetTransform());
        const Box page = BoxOf(main->atkSpeed->GetTransform());
        const Box battle{W / 2 - 90, page.y1 + 10, W / 2 + 90, bar.y0 - 10};
        ASSERT_GT(battle.y1 - battle.y0, 250) << "room for the battle between the bar and the page";
        EXPECT_GT(Marks(image, battle), 3000) << "the building stands in the open middle of the screen";
        // The catapult row stands just above the page: dark wood and stone right above it.
        const Box row{W / 2 - 60, page.y1 + 2, W / 2 + 60, page.y1 + 90};
        EXPECT_LT(MeanLuma(image, row), MeanLuma(image, {W / 2 - 60, bar.y0 - 60, W / 2 + 60, bar.y0 - 10}) + 0.05f)
            << "the catapult is drawn above the upgrade page";
    }

    // --- a floating gold text over the battle: it reads on the sky and the lawn alike ---
    {
        ASSERT_TRUE(BattleSeams::ShowGoldHud);
        BattleSeams::ShowGoldHud(BigInt(36), {0, 3, 0});
        Seconds(0.3);
        engine::UIText* floating = nullptr;
        for (engine::Transform* hud : {HudDialog::Instance ? HudDialog::Instance->GetTransform() : nullptr,
                                       PlayerTextHud::Instance ? PlayerTextHud::Instance->GetTransform() : nullptr})
            for (int i = 0; hud && i < hud->GetChildCount(); ++i)
                if (auto* t = hud->GetChild(i)->GetSceneObject()->GetComponent<TextHUD>();
                    t && t->GetSceneObject()->IsActiveInHierarchy() && t->txt && t->txt->GetText() == "+36")
                    floating = t->txt.Get();
        ASSERT_NE(floating, nullptr) << "the gold text floats up";
        ExpectReadable(Shot("floating_gold"), floating);
        Seconds(2.0);
    }

    // --- the guide mask on the middle upgrade button: clear around it, dark elsewhere ---
    {
        auto* guide = DialogManager::Open<GuideDialog>(2);
        ASSERT_NE(guide, nullptr);
        guide->FoucsOn(main->atkSpeed->GetTransform(), 1, true, 200);
        Seconds(0.5);
        engine::Image image = Shot("guide_mask");
        const Box focus = BoxOf(main->atkSpeed->GetTransform());
        const int cx = (focus.x0 + focus.x1) / 2, cy = (focus.y0 + focus.y1) / 2;
        const Box centre{cx - 10, cy - 10, cx + 10, cy + 10};
        const Box corner{10, H / 2 - 20, 50, H / 2 + 20};
        EXPECT_GT(MeanLuma(image, centre), 0.3f) << "the focus shows through the circle";
        EXPECT_LT(MeanLuma(image, corner), 0.3f) << "the rest of the screen is darkened";
        EXPECT_GT(MeanLuma(image, centre), MeanLuma(image, corner) * 2);
        guide->Close();
        Seconds(0.5);
    }

    // --- a toast over the main screen ---
    {
        ToastDialog* toast = ToastDialog::ShowToast("Not enough gold!");
        ASSERT_NE(toast, nullptr);
        Seconds(0.5);
        engine::Image image = Shot("toast");
        const Box text = BoxOf(toast->txtMsg->GetTransform());
        EXPECT_GT(Marks(image, text), 150) << "the message's letters are drawn";
        EXPECT_TRUE(Inside(text, {0, 0, W, H}));
        const Box pill = BoxOf(toast->moveRoot.Get());
        EXPECT_LT(Luma(At(image, pill.x0 + 12, (pill.y0 + pill.y1) / 2)), 0.35f) << "on a dark pill";
        Seconds(3.0);
    }

    // --- the welcome back over the main screen: two days away at high levels, the widest gold ---
    {
        OfflineIncomeReport income;
        income.awaySeconds = 2 * 86400 + 5 * 3600;
        income.volleys = 89999;
        income.atkPower = BigInt("9999" + std::string(200, '0'));
        income.hp = BigInt("9999" + std::string(1370, '0'));
        income.damage = BigInt("1" + std::string(201, '0'));
        income.gold = income.damage * income.hp;  // 9999 and 1571 zeros
        // Paid first, as the battle pays it, then shown; the purse before it small enough that the
        // sum stays within the notation's units.
        const BigInt kept = UserInfo::instance().Gold, owned(1000);
        UserInfo::instance().Gold = owned;
        UserInfo::instance().AddGold(BigInt(0));
        const std::string shownOwned = main->txtGold->GetText();
        UserInfo::instance().AddGold(income.gold);
        BattleSeams::ShowOfflineIncome(income);
        Seconds(0.2);
        auto* welcome = DialogManager::GetDialog<WelcomeBackDialog>();
        ASSERT_NE(welcome, nullptr) << "the paid income opens the welcome back";
        engine::Image image = Shot("welcome_back");
        EXPECT_EQ(welcome->txtGold->GetText(), "+999.9tz");
        const Box panel = BoxOf(welcome->content.Get());
        EXPECT_TRUE(Inside(panel, {0, 0, W, H}));
        ExpectReadable(image, welcome->content->Find("Title")->GetSceneObject()->GetComponent<engine::UIText>());
        for (engine::UIText* t : {welcome->txtAway.Get(), welcome->txtGold.Get(), welcome->txtDamage.Get(), welcome->txtHp.Get(),
                                  welcome->txtTotal.Get(), welcome->txtVolleys.Get()})
            ExpectReadable(image, t);
        for (engine::Transform* cell : {welcome->txtDamage->GetTransform()->GetParent(), welcome->txtHp->GetTransform()->GetParent(),
                                        welcome->txtTotal->GetTransform()->GetParent()})
            for (engine::Transform* child : cell->GetChildren())
                if (auto* label = child->GetSceneObject()->GetComponent<engine::UIText>()) ExpectReadable(image, label);
        ExpectReadable(image, welcome->btnCollect->GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<engine::UIText>());
        EXPECT_GT(Marks(image, BoxOf(welcome->txtAway->GetTransform())), 150) << "the time away is written";
        EXPECT_GT(Marks(image, BoxOf(welcome->txtGold->GetTransform())), 300) << "the gold is written";
        EXPECT_LE(welcome->txtGold->GetPreferredWidth(), static_cast<engine::UIRect*>(welcome->txtGold->GetTransform())->GetRect().width)
            << "the widest gold fits its box";
        // The three factors side by side within the panel, each written inside its own cell.
        Box previous{-1, 0, 0, 0};
        for (engine::UIText* factor : {welcome->txtDamage.Get(), welcome->txtHp.Get(), welcome->txtTotal.Get()}) {
            SCOPED_TRACE(factor->GetText());
            const Box text = BoxOf(factor->GetTransform());
            const Box cell = BoxOf(factor->GetTransform()->GetParent());
            EXPECT_GT(Marks(image, text), 60) << "the factor is written";
            EXPECT_LE(static_cast<float>(text.x1 - text.x0), static_cast<float>(cell.x1 - cell.x0))
                << "the text box fits its cell";
            EXPECT_LE(factor->GetPreferredWidth(), static_cast<engine::UIRect*>(factor->GetTransform())->GetRect().width)
                << "the letters fit their box";
            EXPECT_TRUE(Inside(cell, panel));
            EXPECT_GE(cell.x0, previous.x1) << "the cells do not overlap";
            previous = cell;
        }
        // The volleys line under the cells, written whole, above the button.
        const Box line = BoxOf(welcome->txtVolleys->GetTransform());
        EXPECT_TRUE(Inside(line, panel));
        EXPECT_GT(Marks(image, line), 150) << "the volleys line is written";
        EXPECT_LE(welcome->txtVolleys->GetPreferredWidth(),
                  static_cast<engine::UIRect*>(welcome->txtVolleys->GetTransform())->GetRect().width)
            << welcome->txtVolleys->GetText();
        EXPECT_LE(line.y1, previous.y0) << "below the cells";
        const Box collect = BoxOf(welcome->btnCollect->GetTransform());
        EXPECT_LT(collect.y1, line.y0) << "above the button";
        EXPECT_TRUE(Inside(collect, panel));
        EXPECT_LT(collect.y1, BoxOf(welcome->txtHp->GetTransform()->GetParent()).y0) << "the button stands below the factors";
        // The collect button is the one way out: pressing it closes the dialog.
        // The coins fly on the layer right above the main screen's, so they are seen over the
        // counter once the dialog is gone (and not over what opens above the main screen).
        const auto nodes = BaseFramework::UI::DialogRoot::nodes();
        const auto mainNode = std::find_if(nodes.begin(), nodes.end(),
                                           [&](const auto& n) { return n.Get() == main->GetTransform()->GetParent(); });
        ASSERT_TRUE(mainNode != nodes.end() && mainNode + 1 != nodes.end());
        engine::Transform* layer = (mainNode + 1)->Get();
        ASSERT_NE(layer, welcome->GetTransform()->GetParent());
        EXPECT_EQ(main->txtGold->GetText(), shownOwned) << "the counter leaves out the gold not yet collected";
        welcome->OnBtnCollect();
        Seconds(0.2);
        EXPECT_EQ(DialogManager::GetDialog<WelcomeBackDialog>(), nullptr);
        // Midway through the count-up the counter stands between, with coins on their way to it.
        Seconds(0.3);
        engine::Image counting = Shot("welcome_back_count_up");
        const BigInt midway = main->ShownGold();
        EXPECT_TRUE(owned < midway && midway < UserInfo::instance().Gold) << midway.ToUnitFormat();
        int coins = 0;
        for (engine::Transform* child : layer->GetChildren())
            if (auto* coin = child->GetSceneObject()->GetComponent<TextHUD>(); coin && child->GetSceneObject()->IsActiveSelf()) {
                EXPECT_GT(Marks(counting, BoxOf(coin->icon->GetTransform())), 20) << "a flying coin is drawn";
                ++coins;
            }
        EXPECT_GT(coins, 0) << "coins fly to the counter";
        Seconds(MainDialog::COUNT_UP_SECONDS);
        EXPECT_EQ(main->txtGold->GetText(), UserInfo::instance().Gold.ToUnitFormat()) << "the count-up ends on the gold owned";
        // The screens below are seen with the gold they had.
        UserInfo::instance().Gold = kept;
        UserInfo::instance().AddGold(BigInt(0));
    }

    // --- the settlement: the reward, both buttons once the next one shows ---
    {
        BattleSeams::OpenSettleDialog();
        Seconds(SettleDialog::NEXT_DELAY + 0.5);
        auto* settle = DialogManager::GetDialog<SettleDialog>();
        ASSERT_NE(settle, nullptr);
        engine::Image image = Shot("settlement");
        EXPECT_GT(Marks(image, BoxOf(settle->txtGoldNum->GetTransform())), 60) << "the reward is written";
        EXPECT_GT(Marks(image, BoxOf(settle->txtADNum->GetTransform())), 60) << "the double reward is written";
        for (const char* label : {"Content/Title", "Content/BtnAD/Times"})
            ExpectReadable(image, settle->GetTransform()->Find(label)->GetSceneObject()->GetComponent<engine::UIText>());
        for (const char* label : {"Content/Sub", "Content/RewardBox/RewardLabel", "Content/BtnAD/Label", "Content/BtnNext/Label"})
            ExpectReadable(image, settle->GetTransform()->Find(label)->GetSceneObject()->GetComponent<engine::UIText>());
        ExpectReadable(image, settle->txtGoldNum.Get());
        ExpectReadable(image, settle->txtADNum.Get());
        EXPECT_LE(BoxOf(settle->btnAD->GetTransform()->Find("Coin")).x1, BoxOf(settle->txtADNum->GetTransform()).x0)
            << "the coin stands clear of the double reward's first digit";
        ASSERT_TRUE(settle->btnNext->GetSceneObject()->IsActiveInHierarchy()) << "the next button shows";
        const Box next = BoxOf(settle->btnNext->GetTransform());
        const Box ad = BoxOf(settle->btnAD->GetTransform());
        EXPECT_TRUE(next.y1 <= ad.y0 || ad.y1 <= next.y0 || next.x1 <= ad.x0 || ad.x1 <= next.x0) << "the buttons do not overlap";
        EXPECT_LT(MeanLuma(image, {10, 10, 50, 50}), MeanLuma(image, {10, H / 2, 50, H / 2 + 40}) + 0.5f);
    }
}

TEST_F(Shots, TutorialNumberTipsAndTheMapAndStatisticsPagesAt540x960) {
    Seconds(5.0);
    auto* main = DialogManager::GetDialog<MainDialog>();
    ASSERT_NE(main, nullptr);
    engine::UISystem* ui = engine::UISystem::For(session->GetWorld());
    engine::ManualPointerSource pointer;
    pointer.SetHovering(true);
    ui->SetPointerSource(&pointer);

    // --- the first affordable upgrade (attack speed) in the tutorial's circle, a hint above ---
    CounterInfo::instance().guideStep = 0;
    UserInfo::instance().AddGold(BigInt((*GameLogic::Battle::BattleModule::instance()->atkSpdBeanList)[0].Price));
    Seconds(0.5);
    auto* guide = DialogManager::GetDialog<GuideDialog>();
    ASSERT_NE(guide, nullptr) << "the gold pays for an upgrade: the tutorial points at it";
    EXPECT_EQ(GuideModule::instance()->Showing(), GuideModule::STEP_UPGRADE);
    {
        engine::Image image = Shot("tutorial_upgrade");
        const Box focus = BoxOf(main->atkSpeed->GetTransform());
        const Box hint = BoxOf(guide->hintPanel.Get());
        EXPECT_TRUE(Inside(hint, {0, 0, W, H})) << "the hint is on screen";
        EXPECT_GE(hint.y0, focus.y1) << "and above the button, clear of it";
        EXPECT_GT(Marks(image, BoxOf(guide->txtHint->GetTransform())), 200) << "its words are drawn";
        const int cx = (focus.x0 + focus.x1) / 2, cy = (focus.y0 + focus.y1) / 2;
        EXPECT_GT(MeanLuma(image, {cx - 10, cy - 10, cx + 10, cy + 10}), 2 * MeanLuma(image, {10, H / 2 - 20, 50, H / 2 + 20}))
            << "the button shows through the circle, the rest is darkened";
    }
    // The click on the highlighted button buys and ends the step.
    const int speedLevel = CounterInfo::instance().atkSpeedLevel();
    pointer.Click(CentreOf(main->atkSpeed->btn->GetTransform()));
    Seconds(0.5);
    EXPECT_EQ(CounterInfo::instance().atkSpeedLevel(), speedLevel + 1) << "the guide let the click through";
    EXPECT_TRUE(GuideModule::instance()->IsDone(GuideModule::STEP_UPGRADE));
    EXPECT_EQ(DialogManager::GetDialog<GuideDialog>(), nullptr);

    // --- the gold's full value beside the pointer resting on it ---
    // So much gold earns the gold achievements, whose rewards add to it: let them land, then set it.
    UserInfo::instance().Gold = BigInt("12345678901234567");
    UserInfo::instance().AddGold(BigInt(0));
    Seconds(0.5);
    UserInfo::instance().Gold = BigInt("12345678901234567");
    UserInfo::instance().AddGold(BigInt(0));
    pointer.MoveTo(CentreOf(main->txtGold->GetTransform()));
    Seconds(1.0);
    {
        TipDialog* tip = TipDialog::Showing();
        ASSERT_NE(tip, nullptr) << "resting on the gold opens its tip";
        EXPECT_EQ(tip->txtValue->GetText(), "12,345,678,901,234,567");
        engine::Image image = Shot("number_tip");
        const Box panel = BoxOf(tip->panel.Get());
        EXPECT_TRUE(Inside(panel, {0, 0, W, H})) << "the tip stays on screen";
        EXPECT_GT(Marks(image, panel), 200) << "its digits are drawn";
        EXPECT_TRUE(Inside(BoxOf(tip->txtValue->GetTransform()), panel)) << "inside the panel";
        EXPECT_FALSE(Inside(BoxOf(tip->panel.Get()), BoxOf(main->txtGold->GetTransform()))) << "beside the gold, not over it";
    }
    pointer.MoveTo({W / 2.0f, H / 2.0f});
    Seconds(0.2);
    EXPECT_EQ(TipDialog::Showing(), nullptr) << "leaving the gold closes the tip";

    // --- the map page: this map's twelve locations, the first under attack ---
    auto* menu = main->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>();
    pointer.Click(CentreOf(menu->tbs[3]->GetTransform()));
    Seconds(1.0);
    {
        auto* map = main->GetTransform()->Find("PageView/Pages/Page3")->GetSceneObject()->GetComponent<MapPage>();
        ASSERT_NE(map, nullptr);
        engine::Image image = Shot("map_page");
        ASSERT_EQ(map->Tiles().size(), 12u);
        for (const auto& tile : map->Tiles()) {
            EXPECT_TRUE(Inside(BoxOf(tile.Get()), {0, 0, W, H})) << "every tile is on screen";
            EXPECT_GT(Marks(image, BoxOf(tile.Get())), 30) << "and written on";
        }
        EXPECT_GT(Marks(image, BoxOf(map->txtTitle->GetTransform())), 150);
        // Both rows of tiles inside the panel's frame, clear of the title above them.
        const Box panel = BoxOf(map->txtTitle->GetTransform()->GetParent());
        const int frame = 10;
        for (const auto& tile : map->Tiles()) {
            const Box b = BoxOf(tile.Get());
            EXPECT_TRUE(Inside(b, {panel.x0 + frame, panel.y0 + frame, panel.x1 - frame, panel.y1 - frame}))
                << "a tile stands clear of the panel's frame";
            EXPECT_LE(b.y1, BoxOf(map->txtTitle->GetTransform()).y0 + 4) << "and below the title";
            EXPECT_TRUE(tile->Find("Coin")->GetSceneObject()->IsActiveInHierarchy()) << "its reward is marked as gold";
            engine::UIText* reward = tile->Find("TxtReward")->GetSceneObject()->GetComponent<engine::UIText>();
            EXPECT_LE(reward->GetPreferredWidth(), static_cast<engine::UIRect*>(reward->GetTransform())->GetRect().width)
                << reward->GetText() << " fits beside its coin";
            EXPECT_LE(BoxOf(tile->Find("Coin")).x1, BoxOf(reward->GetTransform()).x0);
        }
        // The rewards follow the number notation the player picks.
        NumberFormat::Set(NumberFormat::Notation::Scientific);
        main->RefreshNumbers();
        engine::UIText* last = map->Tiles().back()->Find("TxtReward")->GetSceneObject()->GetComponent<engine::UIText>();
        EXPECT_NE(last->GetText().find('e'), std::string::npos) << last->GetText();
        NumberFormat::Set(NumberFormat::Notation::Units);
        main->RefreshNumbers();
        EXPECT_EQ(last->GetText().find('e'), std::string::npos) << last->GetText();
    }

    // --- the statistics page ---
    pointer.Click(CentreOf(menu->tbs[4]->GetTransform()));
    Seconds(1.0);
    {
        auto* stats = main->GetTransform()->Find("PageView/Pages/Page4")->GetSceneObject()->GetComponent<StatsPage>();
        ASSERT_NE(stats, nullptr);
        engine::Image image = Shot("stats_page");
        for (engine::UIText* t : {stats->txtPlayTime.Get(), stats->txtFragments.Get(), stats->txtGold.Get(),
                                  stats->txtBuildings.Get(), stats->txtBestRate.Get()}) {
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(Inside(BoxOf(t->GetTransform()), {0, 0, W, H}));
            EXPECT_GT(Marks(image, BoxOf(t->GetTransform())), 20) << "each value is written";
        }
        EXPECT_NE(stats->txtPlayTime->GetText(), "0s") << "the seconds played are counted";
        ASSERT_NE(stats->txtAchievements.Get(), nullptr);
        EXPECT_EQ(stats->txtAchievements->GetText(), std::to_string(PlayerData::achievementInfo().earned.size()) + " / " +
                                                         std::to_string(AchievementModule::instance()->List().size()))
            << "the achievements are counted";
        EXPECT_GT(Marks(image, BoxOf(stats->txtAchievements->GetTransform())), 20);
    }

    // --- the achievements page behind the Bag tab: the first purchase earned, the rest ahead ---
    pointer.Click(CentreOf(menu->tbs[1]->GetTransform()));
    Seconds(1.0);
    {
        auto* page = main->GetTransform()->Find("PageView/Pages/Page1")->GetSceneObject()->GetComponent<AchievementPage>();
        ASSERT_NE(page, nullptr);
        engine::Image image = Shot("achievements_page");
        ASSERT_GE(page->RowObjects().size(), 20u);
        EXPECT_EQ(AchievementPage::Rows().front().earned, true) << "the upgrade bought above";
        const Box list = BoxOf(page->list->GetTransform());
        EXPECT_TRUE(Inside(list, {0, 0, W, H}));
        for (int i = 0; i < 3; ++i) {
            engine::Transform* row = page->RowObjects()[static_cast<size_t>(i)].Get();
            EXPECT_TRUE(Inside(BoxOf(row), list)) << "the first rows show in the list";
            EXPECT_GT(Marks(image, BoxOf(row->Find("TxtName"))), 40) << "with their names written";
        }
        EXPECT_GT(Marks(image, BoxOf(page->txtTitle->GetTransform())), 150);
    }
    pointer.Click(CentreOf(menu->tbs[2]->GetTransform()));
    Seconds(1.0);

    // --- the bomb when the bar first fills ---
    UserInfo::instance().CollectedNum = static_cast<int>(main->taskNum) - 1;
    UserInfo::instance().AddCollectedNum();
    Seconds(0.5);
    guide = DialogManager::GetDialog<GuideDialog>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(GuideModule::instance()->Showing(), GuideModule::STEP_BOMB);
    EXPECT_EQ(main->txtBombHint->GetText(), "Bomb ready!") << "the line beside the bar says the bar is full";
    {
        engine::Image image = Shot("tutorial_bomb");
        const Box hint = BoxOf(guide->hintPanel.Get());
        EXPECT_TRUE(Inside(hint, {0, 0, W, H}));
        EXPECT_LE(hint.y1, BoxOf(main->btnBomb->GetTransform()).y0) << "below the bomb, the top being too near";
    }
    ui->SetPointerSource(nullptr);
}

}  // namespace
