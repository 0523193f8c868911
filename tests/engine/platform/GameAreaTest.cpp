// Where the game's picture sits in a window's drawable: whole on tall windows, centred between
// bars on wide ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/platform/GameArea.h"

using namespace engine;

namespace {

constexpr float TALL = 750.0f / 1334.0f;

TEST(GameArea, TallWindowsFillAndWideOnesKeepTheTallShapeCentred) {
    struct Case {
        const char* what;
        int width, height;
        float widest;
        GameArea area;
        bool bars;
        int narrowest = 0;
    } cases[] = {
        {"the default window, a fraction of a pixel wider than the aspect", 540, 960, TALL, {0, 0, 540, 960}, false},
        {"exactly the aspect", 750, 1334, TALL, {0, 0, 750, 1334}, false},
        {"narrower than the aspect", 400, 1000, TALL, {0, 0, 400, 1000}, false},
        {"a landscape monitor", 1920, 1080, TALL, {(1920 - 607) / 2, 0, 607, 1080}, true},
        {"a square", 800, 800, TALL, {(800 - 450) / 2, 0, 450, 800}, true},
        {"one pixel wider than the aspect", 751, 1334, TALL, {0, 0, 750, 1334}, true},
        {"no limit", 1920, 1080, 0.0f, {0, 0, 1920, 1080}, false},
        {"an empty drawable", 0, 0, TALL, {0, 0, 1, 1}, false},
        // A layout that must not shrink further takes room beside the tall shape, if there is any.
        {"small and squat, at least 393 wide", 400, 600, TALL, {3, 0, 393, 600}, true, 393},
        {"narrower than that least width", 380, 600, TALL, {0, 0, 380, 600}, false, 393},
        {"a least width the tall shape exceeds anyway", 1920, 1080, TALL, {(1920 - 607) / 2, 0, 607, 1080}, true, 393},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameArea area = GameArea::Fit(c.width, c.height, c.widest, c.narrowest);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(area.LeavesBars(std::max(c.width, 1), std::max(c.height, 1)), c.bars);
        // Bars are even on both sides, within a pixel.
        int right = std::max(c.width, 1) - area.x - area.width;
        EXPECT_LE(std::abs(right - area.x), 1);
    }
}

}  // namespace
