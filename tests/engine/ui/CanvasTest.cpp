#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

struct ScaleCase {
    Vec2 screen;
    float match;
    float scale;
};

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, BlendsWidthAndHeightRatios) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {750, 1334}, c.match), c.scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasScale, ::testing::Values(
    ScaleCase{{750, 1334}, 0.5f, 1.0f},
    ScaleCase{{1500, 2668}, 0.5f, 2.0f},
    ScaleCase{{1080, 1920}, 0.5f, 1.43964f},   // √(1.44 × 1.43928)
    ScaleCase{{1536, 2048}, 0.0f, 2.048f},     // follows the width
    ScaleCase{{1536, 2048}, 1.0f, 1.535232f},  // follows the height
    ScaleCase{{0, 100}, 0.5f, 1.0f}));         // a degenerate screen leaves the scale alone

TEST_F(UIFixture, RootCanvasCoversTheScreenAndFollowsItsSize) {
    engine::Screen::SetSize(1080, 1920);
    SceneObject* root = MakeScreen(R"([{"name": "Full", "transform": {"type": "UIRect", "anchorMin": [0, 0],
                                                                         "anchorMax": [1, 1], "sizeDelta": [0, 0]}}])");
    auto* canvasRect = dynamic_cast<UIRect*>(root->GetTransform());
    ASSERT_NE(canvasRect, nullptr);
    EXPECT_NEAR(canvasRect->GetSize().x, 1080 / 1.43964f, 0.05f);
    EXPECT_NEAR(canvasRect->GetSize().y, 1920 / 1.43964f, 0.05f);
    Rect full = RectAt(root, "Full")->GetWorldRect();
    EXPECT_NEAR(full.x, 0, 1e-2f);
    EXPECT_NEAR(full.y, 0, 1e-2f);
    EXPECT_NEAR(full.XMax(), 1080, 1e-2f);
    EXPECT_NEAR(full.YMax(), 1920, 1e-2f);

    engine::Screen::SetSize(750, 1334);
    Step();
    full = RectAt(root, "Full")->GetWorldRect();
    EXPECT_NEAR(full.XMax(), 750, 1e-2f);
    EXPECT_NEAR(full.YMax(), 1334, 1e-2f);
    EXPECT_NEAR(root->GetComponent<Canvas>()->GetScaleFactor(), 1.0f, 1e-5f);
}

// On a small picture the canvas stops at the smallest legible scale while its reference width
// still fits, and comes out shorter than its reference; narrower still, the width decides.
TEST_F(UIFixture, RootCanvasStopsAtTheSmallestUIScaleWhileItsWidthFits) {
    struct Restore {
        ~Restore() { engine::Screen::SetSmallestUIScale(0); }
    } restore;
    engine::Screen::SetSmallestUIScale(0.52f);
    engine::Screen::SetSize(393, 600);
    SceneObject* root = MakeScreen(R"([{"name": "Full", "transform": {"type": "UIRect", "anchorMin": [0, 0],
                                                                         "anchorMax": [1, 1], "sizeDelta": [0, 0]}}])");
    const Canvas* canvas = root->GetComponent<Canvas>();
    EXPECT_NEAR(canvas->GetScaleFactor(), 0.52f, 1e-5f) << "not the 0.45 the blend gives";
    auto* canvasRect = dynamic_cast<UIRect*>(root->GetTransform());
    EXPECT_NEAR(canvasRect->GetSize().x, 393 / 0.52f, 0.05f);
    EXPECT_NEAR(canvasRect->GetSize().y, 600 / 0.52f, 0.05f);
    EXPECT_NEAR(RectAt(root, "Full")->GetWorldRect().YMax(), 600, 1e-2f) << "still the whole screen";

    engine::Screen::SetSize(300, 500);  // the blend would give 0.39, too narrow for 750 units at 0.52
    Step();
    EXPECT_NEAR(canvas->GetScaleFactor(), 300 / 750.0f, 1e-5f) << "the reference width fits across";
    engine::Screen::SetSize(1080, 1920);
    Step();
    EXPECT_NEAR(canvas->GetScaleFactor(), 1.43964f, 1e-4f) << "a large screen scales as before";
}

}  // namespace

namespace {

// A UI fragment with a raised finger canvas inside, made while it hangs nowhere (as a dialog is
// cloned before it is put under the UI root).
constexpr const char* FRAGMENT = R"({"name": "Dialog",
    "transform": {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    "children": [{"name": "Finger",
        "transform": {"type": "UIRect", "pivot": [0.35, 0], "anchoredPosition": [0, 200], "sizeDelta": [120, 120]},
        "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 50}]}]})";

void ExpectAuthoredFinger(UIRect* finger, float screenScale) {
    EXPECT_NEAR(finger->GetLocalScale().x, 1, 1e-5f);
    EXPECT_NEAR(finger->GetSize().x, 120, 1e-3f);
    EXPECT_NEAR(finger->GetSize().y, 120, 1e-3f);
    EXPECT_NEAR(finger->GetAnchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(finger->GetAnchoredPosition().y, 200, 1e-3f);
    // On the screen: 120 canvas units wide, its pivot 200 units above the screen's middle.
    const Rect r = finger->GetWorldRect();
    EXPECT_NEAR(r.width, 120 * screenScale, 0.05f);
    EXPECT_NEAR(r.x + r.width * 0.35f, 1080 * 0.5f, 0.05f);
    EXPECT_NEAR(r.y, 1920 * 0.5f + 200 * screenScale, 0.05f);
}

}  // namespace

TEST_F(UIFixture, CanvasFittedWhileOnItsOwnTakesItsLayoutBackOnceNested) {
    engine::Screen::SetSize(1080, 1920);
    const float scale = Canvas::ScaleFor({1080, 1920}, {750, 1334}, 0.5f);
    SceneObject* screen = MakeScreen("[]");
    SceneObject* dialog = Build(FRAGMENT);
    UIRect* finger = RectAt(dialog, "Finger");
    ASSERT_NE(finger, nullptr);
    ASSERT_TRUE(finger->GetSceneObject()->GetComponent<Canvas>()->IsRootCanvas());

    dialog->GetTransform()->SetParent(screen->GetTransform(), false);
    ExpectAuthoredFinger(finger, scale);  // at once, before any frame
    Step();
    ExpectAuthoredFinger(finger, scale);

    // Out on its own again it covers the screen; a layout change made meanwhile survives the move back.
    dialog->GetTransform()->SetParent(nullptr, false);
    Step();
    EXPECT_NEAR(finger->GetWorldRect().width, 1080, 0.05f);
    dialog->GetTransform()->SetParent(screen->GetTransform(), false);
    finger->SetSizeDelta({90, 90});
    Step();
    EXPECT_NEAR(finger->GetSize().x, 90, 1e-3f);
    EXPECT_NEAR(finger->GetLocalScale().x, 1, 1e-5f);
}
