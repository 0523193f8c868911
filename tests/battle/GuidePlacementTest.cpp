// The tutorial's finger and hint around targets where the main screen and the settlement have
// them: neither covers its target, the other or what must stay readable, and both stay on screen.
#include <gtest/gtest.h>

#include <vector>

#include "battle/guide/GuidePlacement.h"

namespace {

using engine::Rect;

// The reference screen, from its middle; the finger and hint of the guide's layout.
const Rect SCREEN{-375, -667, 750, 1334};
constexpr engine::Vec2 FINGER{120, 120};
constexpr float TIP_X = 0.35f;
constexpr engine::Vec2 HINT{620, 120};

struct PlaceCase {
    const char* name;
    Rect target;
    std::vector<Rect> keepClear;
    bool fingerBelow;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, CoversNothingItTalksAboutAndStaysOnScreen) {
    const PlaceCase& c = GetParam();
    const GuidePlacement p = GuidePlacement::Place(c.target, FINGER, TIP_X, HINT, SCREEN, c.keepClear);
    EXPECT_EQ(p.fingerBelow, c.fingerBelow);
    EXPECT_TRUE(GuidePlacement::Inside(p.fingerSweep, SCREEN)) << "the bobbing finger stays on screen";
    EXPECT_TRUE(GuidePlacement::Inside(p.hint, SCREEN)) << "the hint stays on screen";
    EXPECT_FALSE(GuidePlacement::Overlap(p.fingerSweep, c.target)) << "the finger leaves its target free";
    EXPECT_FALSE(GuidePlacement::Overlap(p.hint, c.target)) << "the hint leaves its target free";
    EXPECT_FALSE(GuidePlacement::Overlap(p.hint, p.fingerSweep)) << "the finger leaves the hint's words free";
    for (const Rect& k : c.keepClear) {
        EXPECT_FALSE(GuidePlacement::Overlap(p.fingerSweep, k)) << "the finger leaves a kept text free";
        EXPECT_FALSE(GuidePlacement::Overlap(p.hint, k)) << "the hint leaves a kept text free";
    }
    // The tip points at the target: over it (or under it), within its width, near its edge.
    EXPECT_GE(p.tipNear.x, c.target.XMin());
    EXPECT_LE(p.tipNear.x, c.target.XMax());
    const float edge = c.fingerBelow ? c.target.YMin() : c.target.YMax();
    EXPECT_NEAR(p.tipNear.y, edge, GuidePlacement::FINGER_GAP + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Placement,
    ::testing::Values(
        // The middle upgrade card over the tab bar: finger and hint above it.
        PlaceCase{"card", {-113, -540, 226, 300}, {}, false},
        // The bomb at the top right under the no-ads button: the finger comes from below, and
        // the finger and the hint stay inside the right edge.
        PlaceCase{"bomb", {275, 330, 90, 90}, {{290, 520, 80, 80}, {-370, 520, 80, 80}}, true},
        // The bomb with no room above at all.
        PlaceCase{"topEdge", {200, 560, 100, 100}, {}, true},
        // The settlement's buttons with the reward right above them: the hint goes below.
        PlaceCase{"settle", {-240, -200, 480, 300}, {{-100, 140, 200, 60}, {-90, 110, 180, 30}}, true}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
