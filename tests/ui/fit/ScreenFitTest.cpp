// How the real screen relates to the ideal one, and what a fit does to its element: phones,
// tablets, landscape windows and notches (the safe area comes from the engine's setting).
#include <gtest/gtest.h>

#include <string>

#include "core/pool/LogCapture.h"
#include "engine/platform/Screen.h"
#include "res/ResourceManager.h"
#include "ui/UIExtrasFixture.h"
#include "ui/fit/ScreenFit.h"
#include "ui/fit/ScreenSetting.h"
#include "ui/fit/ScreenSizeManager.h"

using BaseFramework::FitType;
using testsupport::LogCapture;
using BaseFramework::ScreenFit;
using BaseFramework::ScreenSizeManager;
using BaseFramework::StretchType;

namespace {

// Sets a screen size and notch insets, then checks the figures derived by ScreenSizeManager and
// the effect of a ScreenFit on a 200 x 100 panel. The manager computes once, at its first getter,
// and the fits take their factors from that result. Each test therefore sets the size and the
// insets before it touches the manager or builds a fitted element, and needs a manager that has
// not computed yet. The last test covers the content record that holds the ideal size and the
// default match.
class ScreenFitting : public uiextras::UIExtrasFixture {
protected:
    void TearDown() override {
        // The insets are static engine state, so a notch left in place would change the safe area
        // of the next test.
        engine::Screen::SetSafeAreaInsets({});
        UIExtrasFixture::TearDown();
    }
    /// A screen with one 200 × 100 element carrying a fit with these content fields.
    engine::UIRect* FittedElement(const std::string& fit) {
        // The text in `fit` is spliced in right after the component type, so it must be empty or
        // begin with a comma. Empty leaves the component at its defaults, which make an auto fit
        // that scales.
        engine::SceneObject* root = MakeScreen(R"([{"name": "Panel", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
            "components": [{"type": "ScreenFit")" + fit + "}]}]");
        return RectAt(root, "Panel");
    }
};

// The three sizes belong together: canvasReal is canvas minus offset, and offset is the insets
// converted to ideal units.
struct ScreenCase {
    const char* what;
    int width, height;
    engine::SafeAreaInsets insets;
    engine::Vec2 canvas;      // the whole screen in ideal units
    engine::Vec2 canvasReal;  // the safe part
    engine::Vec2 offset;
    StretchType stretch;
    float autoScale;          // what an auto fit multiplies the scale by
};

class ScreenCases : public ScreenFitting, public ::testing::WithParamInterface<ScreenCase> {};

// The size and the insets must be in place before the first getter call, which fixes all the
// figures for the rest of the test.
TEST_P(ScreenCases, CanvasStretchAndAutoFit) {
    const ScreenCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeAreaInsets(c.insets);
    ScreenSizeManager* m = ScreenSizeManager::instance();
    EXPECT_NEAR(m->GetCanvasSize().x, c.canvas.x, 0.01f) << c.what;
    EXPECT_NEAR(m->GetCanvasSize().y, c.canvas.y, 0.01f) << c.what;
    EXPECT_NEAR(m->GetCanvasRealSize().x, c.canvasReal.x, 0.01f) << c.what;
    EXPECT_NEAR(m->GetCanvasRealSize().y, c.canvasReal.y, 0.01f) << c.what;
    EXPECT_NEAR(m->GetSpecificOffset().x, c.offset.x, 0.01f) << c.what;
    EXPECT_NEAR(m->GetSpecificOffset().y, c.offset.y, 0.01f) << c.what;
    // A screen counts as specific exactly when the insets give a non-zero offset.
    EXPECT_EQ(m->IsSpecificScreen(), c.offset != engine::Vec2{}) << c.what;
    EXPECT_EQ(m->GetStretchType(), c.stretch) << c.what;
    EXPECT_EQ(m->ShouldFix(), c.stretch != StretchType::None) << c.what;
    engine::UIRect* panel = FittedElement("");
    EXPECT_NEAR(panel->GetLocalScale().x, c.autoScale, 1e-4f) << c.what;
    EXPECT_NEAR(panel->GetLocalScale().y, c.autoScale, 1e-4f) << c.what;
    EXPECT_NEAR(panel->GetLocalScale().z, c.autoScale, 1e-4f) << c.what;
    EXPECT_FLOAT_EQ(panel->GetSize().x, 200) << "a scale fit leaves the size";
}

// The canvas is the pixel size divided by the geometric mean of the two side ratios, which is a
// match of 0.5. For 1080 x 2340 the ratios are 1.44 and 1.75412, the mean is 1.58932 and the
// canvas is 679.536 x 1472.328; the 90 px notch becomes 56.628. The auto scale is the safe canvas
// side named by the stretch type over the ideal one, here 679.536 / 750 = 0.90605. In these rows a
// screen more elongated than the ideal stretches along Width, a squarer one along Height.
INSTANTIATE_TEST_SUITE_P(Table, ScreenCases, ::testing::Values(
    ScreenCase{"1080 x 1920 phone: a hair wider than ideal", 1080, 1920, {}, {750.187f, 1333.667f}, {750.187f, 1333.667f},
               {}, StretchType::Height, 0.99975f},
    ScreenCase{"1536 x 2048 tablet", 1536, 2048, {}, {866.242f, 1154.989f}, {866.242f, 1154.989f}, {},
               StretchType::Height, 0.86581f},
    ScreenCase{"1080 x 2340 with a 90 px top notch", 1080, 2340, {0, 90, 0, 0}, {679.536f, 1472.328f},
               {679.536f, 1415.700f}, {0, 56.628f}, StretchType::Width, 0.90605f},
    ScreenCase{"exactly the ideal", 750, 1334, {}, {750, 1334}, {750, 1334}, {}, StretchType::None, 1},
    ScreenCase{"twice the ideal", 1500, 2668, {}, {750, 1334}, {750, 1334}, {}, StretchType::None, 1},
    ScreenCase{"landscape 1920 x 1080: ideal sides swap", 1920, 1080, {}, {1333.667f, 750.187f}, {1333.667f, 750.187f},
               {}, StretchType::Height, 1.00025f},
    ScreenCase{"landscape 2340 x 1080 with a left notch", 2340, 1080, {90, 0, 0, 0}, {1472.328f, 679.536f},
               {1415.700f, 679.536f}, {56.628f, 0}, StretchType::Width, 1.06124f}));

// The fields are spliced into the component's JSON; scale and size are the expected state of a
// panel that starts at scale 1 and 200 x 100.
struct FitCase {
    const char* fields;
    engine::Vec3 scale;
    engine::Vec2 size;
};

// On the notched phone (real canvas 679.536 x 1415.700 against 750 x 1334): along the width
// c = 0.90605, along the height c = 1.06124.
TEST_F(ScreenFitting, EachFitTypeChangesOnlyItsPart) {
    // A match of 0 takes the width factor and 1 the height factor, so ChangeSize at 0 gives 200 *
    // 0.90605 = 181.21 by 90.605. The number 4 acts like the name WidthSize. In the last row auto
    // ignores the match of 1 and follows the Width stretch; otherwise the width would be 212.248.
    const FitCase cases[] = {
        {R"(, "auto": false, "matchWidthOrHeight": 1, "fitType": "ChangeScale")", {1.06124f, 1.06124f, 1.06124f}, {200, 100}},
        {R"(, "auto": false, "matchWidthOrHeight": 0, "fitType": "ChangeSize")", {1, 1, 1}, {181.21f, 90.605f}},
        {R"(, "auto": false, "matchWidthOrHeight": 0, "fitType": "WidthScale")", {0.90605f, 1, 1}, {200, 100}},
        {R"(, "auto": false, "matchWidthOrHeight": 1, "fitType": "HeightScale")", {1, 1.06124f, 1}, {200, 100}},
        {R"(, "auto": false, "matchWidthOrHeight": 0, "fitType": 4)", {1, 1, 1}, {181.21f, 100}},
        {R"(, "auto": false, "matchWidthOrHeight": 1, "fitType": "HeightSize")", {1, 1, 1}, {200, 106.124f}},
        {R"(, "auto": true, "matchWidthOrHeight": 1, "fitType": "WidthSize")", {1, 1, 1}, {181.21f, 100}},  // auto wins
    };
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeAreaInsets({0, 90, 0, 0});
    for (const FitCase& c : cases) {
        // Every case builds a new panel, so no fit is applied on top of an earlier one.
        engine::UIRect* r = FittedElement(c.fields);
        EXPECT_NEAR(r->GetLocalScale().x, c.scale.x, 1e-4f) << c.fields;
        EXPECT_NEAR(r->GetLocalScale().y, c.scale.y, 1e-4f) << c.fields;
        EXPECT_NEAR(r->GetLocalScale().z, c.scale.z, 1e-4f) << c.fields;
        EXPECT_NEAR(r->GetSize().x, c.size.x, 0.01f) << c.fields;
        EXPECT_NEAR(r->GetSize().y, c.size.y, 0.01f) << c.fields;
    }
}

TEST_F(ScreenFitting, ComputesOnceAtFirstUseAndNeverAgain) {
    // The capture must exist before the first getter, because the single info line is written
    // during the computation.
    LogCapture log;
    engine::Screen::SetSize(1080, 2340);
    engine::Screen::SetSafeAreaInsets({0, 90, 0, 0});
    ScreenSizeManager* m = ScreenSizeManager::instance();
    EXPECT_EQ(m->GetIdealSize(), (engine::Vec2{750, 1334})) << "the first getter runs the computation";
    m->Init({100, 100}, 1);  // later values change nothing
    // The swapped size makes IsLandscape() true, while the ideal size and the stretch type keep
    // their portrait values.
    engine::Screen::SetSize(2340, 1080);  // nor a later rotation
    EXPECT_EQ(m->GetIdealSize(), (engine::Vec2{750, 1334}));
    EXPECT_EQ(m->GetStretchType(), StretchType::Width);
    EXPECT_TRUE(m->IsLandscape()) << "the orientation itself is read live";
    std::vector<std::string> info = log.Texts(engine::LogSeverity::Plain);
    ASSERT_EQ(info.size(), 1u);
    // The safe height is 2340 - 90 = 2250.
    EXPECT_EQ(info[0], "[ScreenSizeManager] screensize: (1080.0, 2340.0), safeArea: (1080.0, 2250.0)");
    // The text is first built here, after the rotation, so it combines the live landscape mode
    // with the screen size stored at 1080 x 2340.
    std::string text = m->ToString();
    EXPECT_EQ(text.substr(0, text.find('\n')), "screenModle:LandscapeLeft");
    EXPECT_NE(text.find("\n idealSize:(750.0, 1334.0)\n screenRatio:"), std::string::npos) << text;
    EXPECT_NE(text.find("\n screenSize(1080.0, 2340.0)\n canvasRealRatio:"), std::string::npos) << text;
    EXPECT_EQ(m->ToString(), text) << "kept once built";
}

TEST_F(ScreenFitting, TheSettingRecordIsContent) {
    const ScreenSetting& setting = ScreenSetting::instance();
    EXPECT_FLOAT_EQ(setting.idealScreenSizeMin, 750);
    EXPECT_FLOAT_EQ(setting.idealScreenSizeMax, 1334);
    EXPECT_FLOAT_EQ(setting.defaultMatch, 0.5f);
    EXPECT_EQ(ScreenSetting::SETTING_FILE_PATH, "Assets/_Base/ScreenFit/Resources/ScreenSetting.asset");
    // A content folder without the record: one error line and the values of a new record.
    LogCapture log;
    world->GetResources().SetRoot(SIEGEWORKS_SOURCE_DIR "/tests");
    // Dropping the loaded record forces the next instance() to load again from the new root. A new
    // record also has 1334, so only the error line proves that the load failed. The call is
    // repeated because `setting` refers to the record just unloaded.
    BaseFramework::ResourceManager::UnloadAsset<ScreenSetting>(ScreenSetting::SETTING_NAME);
    EXPECT_FLOAT_EQ(ScreenSetting::instance().idealScreenSizeMax, 1334);
    EXPECT_FALSE(log.Texts(engine::LogSeverity::Error).empty());
}

}  // namespace
