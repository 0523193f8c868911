/*
 * Checks the conversions between world and screen on a 540x960 screen, for perspective and
 * orthographic cameras. Screen x and y are pixels with y growing upwards, and z is the distance in
 * front of the camera. The parameterised test sends points there and back, while the others pin
 * down exact edges and viewport placement.
 */
#include <gtest/gtest.h>

#include "engine/render/Projection.h"

namespace engine {
namespace {

constexpr int W = 540, H = 960;

struct ProjectionCase {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 eulerDegrees;
};

class ProjectionRoundTrip : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(ProjectionRoundTrip, ScreenAndWorldPointsTurnBackIntoEachOther) {
    const ProjectionCase& c = GetParam();
    Projection p;
    p.orthographic = c.orthographic;
    p.orthographicSize = 7;
    p.position = c.position;
    p.rotation = Quat::Euler(c.eulerDegrees);
    Vec3 ahead = p.position + p.rotation * Vec3{0, 0, 10};

    // What the camera looks straight at is the middle of the screen, 10 in front of it.
    Vec3 center = p.WorldToScreenPoint(ahead, W, H);
    EXPECT_NEAR(center.x, W / 2.0f, 1e-2f);
    EXPECT_NEAR(center.y, H / 2.0f, 1e-2f);
    EXPECT_NEAR(center.z, 10.0f, 1e-3f);

    // The first two points are offset along the world axes, the last along the camera's own, 6
    // units ahead of it. All must be in front of the camera.
    for (Vec3 world : {ahead + Vec3{1, 2, 0}, ahead + Vec3{-3, 0.5f, 2}, p.position + p.rotation * Vec3{-2, 3, 6}}) {
        Vec3 screen = p.WorldToScreenPoint(world, W, H);
        // The way back needs screen.z: a pixel alone fixes only a line, not a point.
        Vec3 back = p.ScreenToWorldPoint(screen, W, H);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        Ray ray = p.ScreenPointToRay({screen.x, screen.y}, W, H);
        // This is the point on the ray nearest to world. The formula holds only for a direction of
        // length 1, so the check also fails if ScreenPointToRay returns an unnormalised one.
        Vec3 along = ray.origin + ray.direction * Vec3::Dot(world - ray.origin, ray.direction);
        EXPECT_NEAR(Vec3::Distance(along, world), 0.0f, 1e-3f) << "the ray through a pixel passes its point";
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectionRoundTrip,
                         ::testing::Values(ProjectionCase{"PerspectiveAtOrigin", false, {0, 0, 0}, {0, 0, 0}},
                                           ProjectionCase{"PerspectiveTurned", false, {3, 8, -12}, {30, -20, 0}},
                                           ProjectionCase{"OrthographicTurned", true, {0, 10, -10}, {45, 10, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectionTest, OrthographicSizeIsHalfTheViewHeightAndTopRightIsTheLastPixel) {
    Projection p;
    p.orthographic = true;
    p.orthographicSize = 5;
    // 5 units above the axis sits on the top edge; across, the aspect ratio scales it.
    Vec3 top = p.WorldToScreenPoint({0, 5, 3}, W, H);
    EXPECT_NEAR(top.y, H, 1e-3f);
    // Half the width is 5 * 540 / 960 = 2.8125 units, which must land on x 540.
    float halfWidth = 5.0f * W / H;
    Vec3 topRight = p.WorldToScreenPoint({halfWidth, 5, 3}, W, H);
    EXPECT_NEAR(topRight.x, W, 1e-3f);
    // The reference-screen conversion the UI does: the corner maps to (375, 667).
    EXPECT_NEAR((topRight.x - W * 0.5f) / W * 750, 375.0f, 1e-2f);
    EXPECT_NEAR((topRight.y - H * 0.5f) / H * 1334, 667.0f, 1e-2f);
}

TEST(ProjectionTest, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
    Projection p;
    p.viewport = {0.5f, 0, 0.5f, 0.5f};  // bottom-right quarter
    // The viewport spans half of each axis, so its middle is at 0.5 + 0.25 = 0.75 of the width
    // (405) and 0.25 of the height (240).
    Vec3 center = p.WorldToScreenPoint({0, 0, 10}, W, H);
    EXPECT_NEAR(center.x, W * 0.75f, 1e-2f);
    EXPECT_NEAR(center.y, H * 0.25f, 1e-2f);
    int rect[4];
    p.PixelRect(W, H, rect);
    EXPECT_EQ(rect[0], W / 2);
    EXPECT_EQ(rect[2], W / 2);
    EXPECT_EQ(rect[3], H / 2);
}

}  // namespace
}  // namespace engine
