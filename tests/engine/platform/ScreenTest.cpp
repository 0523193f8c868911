// The screen's safe area and orientation as the desktop reports them (the notch cases come from
// the --safe-area setting).
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Screen.h"

using namespace engine;

namespace {

// The Screen values are set through static calls and outlive a test, so TearDown puts back zero
// insets and the 540x960 size before the next case runs.
class ScreenState : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::SetSafeAreaInsets({});
        Screen::SetSize(540, 960);
    }
};

struct SafeCase {
    const char* what;
    int width, height;
    SafeAreaInsets insets;
    Rect area;
    ScreenOrientation orientation;
};

class SafeArea : public ScreenState, public ::testing::WithParamInterface<SafeCase> {};

// Insets are left, top, right, bottom in pixels. With {0, 60, 0, 30} on a height of 2340, the area
// starts at y 30 and is 2340 - 60 - 30 = 2250 high.
TEST_P(SafeArea, FollowsInsetsAndAspect) {
    const SafeCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Screen::SetSafeAreaInsets(c.insets);
    Rect r = Screen::SafeArea();
    EXPECT_FLOAT_EQ(r.x, c.area.x) << c.what;
    EXPECT_FLOAT_EQ(r.y, c.area.y) << c.what;
    EXPECT_FLOAT_EQ(r.width, c.area.width) << c.what;
    EXPECT_FLOAT_EQ(r.height, c.area.height) << c.what;
    EXPECT_EQ(Screen::Orientation(), c.orientation) << c.what;
}

// In the last case 80 + 80 exceeds the width of 100, so the width must stop at 0, at x 50, and not
// go negative.
INSTANTIATE_TEST_SUITE_P(Table, SafeArea, ::testing::Values(
    SafeCase{"no insets: the whole window", 1080, 2340, {}, {0, 0, 1080, 2340}, ScreenOrientation::Portrait},
    // Screen y grows upwards: a top notch shortens the area, a bottom bar lifts its origin.
    SafeCase{"a top notch", 1080, 2340, {0, 90, 0, 0}, {0, 0, 1080, 2250}, ScreenOrientation::Portrait},
    SafeCase{"notch and home bar", 1080, 2340, {0, 60, 0, 30}, {0, 30, 1080, 2250}, ScreenOrientation::Portrait},
    SafeCase{"landscape notch on the left", 2340, 1080, {90, 0, 0, 0}, {90, 0, 2250, 1080}, ScreenOrientation::LandscapeLeft},
    SafeCase{"a square window is portrait", 800, 800, {}, {0, 0, 800, 800}, ScreenOrientation::Portrait},
    SafeCase{"insets past the window leave an empty area", 100, 200, {80, 0, 80, 0}, {50, 0, 0, 200}, ScreenOrientation::Portrait}));

// The insets are set once and must survive the second SetSize as pixels: 960 - 90 = 870, then 1920
// - 90 = 1830.
TEST_F(ScreenState, InsetsFollowAResize) {
    Screen::SetSafeAreaInsets({0, 90, 0, 0});
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(Screen::SafeArea().height, 870);
    Screen::SetSize(1080, 1920);
    EXPECT_FLOAT_EQ(Screen::SafeArea().height, 1830);
}

TEST(ScreenSetting, ParsesInsetsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        SafeAreaInsets want;
    } cases[] = {
        {"0,90,0,0", true, {0, 90, 0, 0}}, {"10,20,30,40", true, {10, 20, 30, 40}}, {"0,0,0,0", true, {}},
        {"0,90,0", false, {}},            {"0,90,0,0,0", false, {}},             {"-1,0,0,0", false, {}},
        {"0, 90,0,0", false, {}},         {"a,b,c,d", false, {}},                {"", false, {}},
        {"0,90,0,0x", false, {}},         {"999999,0,0,0", false, {}},
    };
    for (const Case& c : cases) {
        // Starting from sevens shows that an accepted text really writes all four values, zeros
        // included. What a refused text leaves in got is not checked.
        SafeAreaInsets got{7, 7, 7, 7};
        EXPECT_EQ(Screen::ParseSafeAreaInsets(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.want) << c.text;
        }
    }
}

}  // namespace
