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
#include "ui/main/MainDialog.h"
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

INSTANTIATE_TEST_SUITE_P(Windows, UIScaleShot, ::testing::Values(WindowSize{540, 960}, WindowSize{1280, 720}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
