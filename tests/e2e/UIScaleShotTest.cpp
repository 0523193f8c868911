// The UI scale in the real game, drawn offscreen at a tall and a wide window: the settings panel
// and the settlement are measured on the screen at 100 % and at 150 %.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "OffscreenGame.h"
#include "data/player/CounterInfo.h"
#include "battle/guide/GuideModule.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/framework/DialogManager.h"
#include "battle/BattleSeams.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/main/AchievementPage.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/BottomMenu.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MapPage.h"
#include "ui/main/StatsPage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "data/player/PlayerData.h"

namespace {

using BaseFramework::UI::DialogManager;
using namespace e2e;

struct WindowSize {
    int width, height;
};

class UIScaleShot : public OffscreenGame, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        StartGame(GetParam().width, GetParam().height);
        if (HasFatalFailure()) return;
        CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
        Seconds(5.0);
        main = DialogManager::GetDialog<MainDialog>();
        ASSERT_NE(main, nullptr);
        engine::UISystem* ui = engine::UISystem::For(session->GetWorld());
        ASSERT_NE(ui, nullptr);
        ui->SetPointerSource(&pointer);
    }
    std::string Name(const char* what, int percent) const {
        return std::string("scale_") + what + "_" + std::to_string(GetParam().width) + "x" +
               std::to_string(GetParam().height) + "_" + std::to_string(percent);
    }
    /// The settings panel and its title bar opened at a scale (and a picture of them).
    std::pair<Box, Box> SettingsAt(int percent) {
        PlayerData::optionsInfo().uiScalePercent(percent);
        SettingsDialog::ApplySettings();
        auto* settings = SettingsDialog::Show();
        Seconds(0.5);
        Shot(Name("settings", percent));
        const std::pair<Box, Box> boxes{BoxOf(settings->content.Get()), BoxOf(settings->content->Find("TitleBar"))};
        // Where the rows are cut, a drag up the view brings the last of them, the keys, into it.
        const Box view = BoxOf(settings->content->Find("View"));
        engine::Transform* keys = settings->content->Find("View/Rows/Keys");
        if (BoxOf(keys).y1 < view.y0) {
            const float x = (view.x0 + view.x1) * 0.5f;
            pointer.Press({x, view.y0 + 10.0f});
            for (int i = 1; i <= 20; ++i) {
                pointer.MoveTo({x, view.y0 + 10.0f + i * 40.0f});
                Seconds(0.02);
            }
            pointer.Release();
            Seconds(1.0);
            EXPECT_GT(BoxOf(keys).y1, view.y0) << "the keys scroll into the view at " << percent << " %";
        }
        settings->Close();
        Seconds(0.5);
        return boxes;
    }
    Box SettlementAt(int percent) {
        PlayerData::optionsInfo().uiScalePercent(percent);
        SettingsDialog::ApplySettings();
        BattleSeams::OpenSettleDialog();
        // It shows itself once the building's last fragments have landed.
        for (int i = 0; i < 50 && !DialogManager::IsDialogShowing<SettleDialog>(); ++i) Seconds(0.1);
        Seconds(0.5);
        auto* settle = DialogManager::GetDialog<SettleDialog>();
        if (!settle || !DialogManager::IsDialogShowing<SettleDialog>()) return {};
        Shot(Name("settlement", percent));
        const Box b = BoxOf(settle->content.Get());
        settle->isDestroyOnClose = false;
        settle->Close();
        Seconds(0.5);
        return b;
    }
    /// The main screen at a scale on the tab's page, and a picture of it.
    void PageAt(int percent, int tab, const char* what) {
        PlayerData::optionsInfo().uiScalePercent(percent);
        SettingsDialog::ApplySettings();
        Seconds(0.2);
        auto* menu = main->GetTransform()->Find("Bottom")->GetSceneObject()->GetComponent<BottomMenu>();
        const Box b = BoxOf(menu->tbs[static_cast<size_t>(tab)]->GetTransform());
        pointer.Click({(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f});
        Seconds(1.0);
        Shot(Name(what, percent));
    }
    /// What the main screen shows at a scale: the top bar's gear and gold, a card, the map's
    /// panel and a tile, and the statistics' panel and a label.
    struct MainBoxes {
        Box gear, gold, ad, card, map, tile, stats, label, achievement;
    };
    MainBoxes MainAt(int percent) {
        MainBoxes m{};
        PageAt(percent, 2, "cards");
        m.gear = BoxOf(main->btnSetting->GetTransform());
        m.ad = BoxOf(main->btnRemoveAD->GetTransform());
        m.gold = BoxOf(main->txtGold->GetTransform()->GetParent());
        m.card = BoxOf(main->atkSpeed->GetTransform());
        PageAt(percent, 3, "map");
        m.map = BoxOf(main->mapPage->txtTitle->GetTransform()->GetParent());
        m.tile = BoxOf(main->mapPage->Tiles().front().Get());
        PageAt(percent, 1, "achievements");
        m.achievement = BoxOf(main->achievementPage->RowObjects().front().Get());
        PageAt(percent, 4, "stats");
        m.stats = BoxOf(main->statsPage->txtPlayTime->GetTransform()->GetParent()->GetParent()->GetParent()->GetParent());
        m.label = BoxOf(main->statsPage->txtPlayTime->GetTransform());
        return m;
    }
    MainDialog* main = nullptr;
    engine::ManualPointerSource pointer;
};

// The settings panel is taller than a low window can show: there it grows as far as its width
// allows and scrolls; where it is as wide as the window already it stays whole. The settlement
// grows where it has room. Everything stays in the window at both scales.
TEST_P(UIScaleShot, DialogsGrowAt150PercentAndStayInTheWindow) {
    const Box window{0, 0, GetParam().width, GetParam().height};
    const bool low = GetParam().width > GetParam().height;
    const auto [small, smallTitle] = SettingsAt(100);
    const auto [large, largeTitle] = SettingsAt(150);
    for (const Box& b : {small, smallTitle, large, largeTitle}) EXPECT_TRUE(Inside(b, window)) << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
    if (low) {
        EXPECT_GT(large.Width(), small.Width() * 1.3) << "the settings panel is clearly larger";
    } else {
        EXPECT_GE(large.Width(), small.Width()) << "as wide as the window allows";
    }
    const Box settle = SettlementAt(100), grown = SettlementAt(150);
    ASSERT_GT(settle.Width(), 0) << "the settlement shows";
    EXPECT_TRUE(Inside(settle, window)) << settle.x0 << "," << settle.y0 << " " << settle.x1 << "," << settle.y1;
    EXPECT_TRUE(Inside(grown, window)) << "the grown settlement stays in the window";
    if (!low) {
        EXPECT_GT(grown.Width(), settle.Width() * 1.08) << "the settlement is larger";
    }
}

// The main screen's top bar, upgrade cards and pages grow too, inside the window: the top bar and
// the pages' content at both sizes; the cards and the pages' height where the window's height
// leaves the battle room for them (the tall window).
TEST_P(UIScaleShot, TheMainScreensPagesCardsAndTopBarGrowAt150PercentAndStayInTheWindow) {
    const Box window{0, 0, GetParam().width, GetParam().height};
    const bool tall = GetParam().height > GetParam().width;
    const MainBoxes small = MainAt(100), large = MainAt(150);
    for (const MainBoxes* m : {&small, &large})
        for (const Box& b : {m->gear, m->gold, m->ad, m->card, m->map, m->stats})
            EXPECT_TRUE(Inside(b, window)) << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
    EXPECT_GT(large.gear.Width(), small.gear.Width() * 1.4) << "the top bar's buttons grow";
    EXPECT_GT(large.gold.y1 - large.gold.y0, (small.gold.y1 - small.gold.y0) * 1.4) << "and the gold panel";
    EXPECT_LE(large.gear.x1, large.gold.x0) << "the gold stays clear of the gear";
    EXPECT_LE(large.gold.x1, large.ad.x0) << "and of the other button";
    EXPECT_GT(large.tile.Width(), small.tile.Width() * 1.4) << "the map's tiles grow";
    EXPECT_GT(large.achievement.y1 - large.achievement.y0, (small.achievement.y1 - small.achievement.y0) * 1.4)
        << "the achievements' rows grow";
    EXPECT_TRUE(Inside(large.achievement, window));
    EXPECT_GT(large.label.y1 - large.label.y0, (small.label.y1 - small.label.y0) * 1.4) << "the statistics' rows grow";
    EXPECT_GE(large.map.Width(), small.map.Width()) << "the pages' panels keep the page's width";
    if (tall) {
        EXPECT_GT(large.card.y1 - large.card.y0, (small.card.y1 - small.card.y0) * 1.4) << "the cards grow";
        EXPECT_GT(large.map.y1 - large.map.y0, (small.map.y1 - small.map.y0) * 1.4) << "the pages grow upwards";
    } else {
        EXPECT_GE(large.card.y1 - large.card.y0, small.card.y1 - small.card.y0) << "the cards never shrink";
    }
    PlayerData::optionsInfo().uiScalePercent(100);
    SettingsDialog::ApplySettings();
}

INSTANTIATE_TEST_SUITE_P(Windows, UIScaleShot, ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
