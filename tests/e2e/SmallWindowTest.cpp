// A small window (400 × 600): the UI scales down only as far as its smallest text stays legible,
// taking room beside the tall picture for its width; the battle view between the bars gives up
// the height.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "GameProcess.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "data/player/PlayerData.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/ext/UtilHelper.h"
#include "ui/fit/ScreenSetting.h"

namespace {

const engine::Canvas* RootCanvasOf(engine::Component* c) {
    for (engine::Transform* t = c->GetTransform(); t; t = t->GetParent())
        if (auto* canvas = t->GetSceneObject()->GetComponent<engine::Canvas>()) return canvas->GetRootCanvas();
    return nullptr;
}

// Each text's letters in pixels: its size in its own units times how large those units show.
float PixelsOf(engine::UIText& text) {
    auto* rect = dynamic_cast<engine::UIRect*>(text.GetTransform());
    if (!rect || !(rect->GetRect().height > 0)) return -1;
    engine::Vec3 c[4];
    rect->GetWorldCorners(c);
    return static_cast<float>(text.GetFontSize()) * std::fabs(c[1].y - c[0].y) / rect->GetRect().height;
}

// At every UI scale: a smaller one shrinks nothing past the floor, a larger one keeps it too.
class SmallWindow : public ::testing::TestWithParam<int> {};

TEST_P(SmallWindow, At400x600TheSmallestTextKeepsElevenPixelsAndTheUIsWidthFits) {
    const auto data = e2e::Scratch("small_window_data");
    AppOptions options;
    options.windowWidth = 400;
    options.windowHeight = 600;
    options.contentDir = SIEGEWORKS_CONTENT_DIR;
    options.dataDir = data.string();
    options.mute = true;
    GameSession session(options);
    // What the window loop makes of a 400 × 600 window.
    const engine::GameArea area = engine::GameArea::Fit(
        400, 600, UtilHelper::uisize.x / UtilHelper::uisize.y,
        static_cast<int>(std::ceil(UtilHelper::uisize.x * engine::Screen::SmallestUIScale())));
    EXPECT_GT(area.width, 600 * 750 / 1334) << "wider than the tall shape alone";
    EXPECT_LE(area.width, 400);
    engine::Screen::SetSize(area.width, area.height);
    ASSERT_TRUE(session.Start());
    for (int i = 0; i < 30 * 6; ++i) session.Step(1.0 / 30);
    PlayerData::optionsInfo().uiScalePercent(GetParam());
    SettingsDialog::ApplySettings();
    SettingsDialog::Show();
    for (int i = 0; i < 30; ++i) session.Step(1.0 / 30);

    int texts = 0;
    for (engine::Component* c : session.GetWorld().ComponentsOfExactType<engine::UIText>()) {
        auto* text = static_cast<engine::UIText*>(c);
        if (!text->IsActiveAndEnabled() || text->GetText().empty()) continue;
        const engine::Canvas* canvas = RootCanvasOf(text);
        const float pixels = PixelsOf(*text);
        if (!canvas || pixels < 0) continue;
        ++texts;
        EXPECT_GE(pixels, ScreenSetting::MIN_TEXT_PIXELS - 0.05f) << text->GetSceneObject()->GetName() << " "" << text->GetText() << """;
        const auto* rect = dynamic_cast<const engine::UIRect*>(canvas->GetTransform());
        ASSERT_NE(rect, nullptr);
        EXPECT_GE(rect->GetSize().x, UtilHelper::uisize.x - 0.5f) << "the layout's whole width fits across";
    }
    EXPECT_GT(texts, 10) << "the main screen and the settings show";
    PlayerData::optionsInfo().uiScalePercent(100);
    SettingsDialog::ApplySettings();
    session.Shutdown();
    engine::Screen::SetSize(540, 960);
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(UIScales, SmallWindow, ::testing::Values(90, 100, 150),
                         [](const auto& info) { return std::to_string(info.param) + "Percent"; });

}  // namespace
