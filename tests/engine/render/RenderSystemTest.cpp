/*
 * Draws small worlds offscreen and judges the resulting pixels. The fixture adds a render system
 * to a fresh world, and a test then places a camera and objects, or adds a UI builder, and steps
 * the world once per frame before reading the picture back. The GL context, the render settings,
 * the screen size and the component registry are shared between tests, so the setup puts the
 * settings and size back first. Checks compare colours with margins rather than exact values.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/PrototypeLoader.h"
#include "GlTestContext.h"

namespace engine {
namespace {

using test::GlTestContext;

// Perceived brightness, ignoring alpha. The weights add up to 1, so white gives 1 and black 0.
float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A world drawn offscreen through the render system, as the window runner does.
class SceneRenderTest : public ::testing::Test {
protected:
    // The context check comes first, since the render system below is built on its renderer.
    void SetUp() override {
        std::string why;
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
        RegisterRenderComponents(engine::ComponentRegistry::Global());
        // The settings are global: without this, a shadow mode chosen by one test would carry over
        // into the next.
        RenderSettings::Reset();
        // Must match the offscreen window, because Pixel and the full-screen UI cover work from
        // the Screen size while the checks read the rendered image.
        Screen::SetSize(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        system = &world.Add<RenderSystem>(Stage::Render, *ctx->renderer);
        world.SetRendering(true);
    }

    Camera* AddCamera(Vec3 position, Vec3 lookAt) {
        SceneObject* o = world.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform()->SetPosition(position);
        // Needs the position set first, as the direction to the target depends on it.
        o->GetTransform()->LookAt(lookAt);
        return o->AddComponent<Camera>();
    }
    MeshRenderer* AddBox(Vec3 position, Color color, Vec3 scale = {1, 1, 1}) {
        SceneObject* o = world.CreateObject("Box");
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        // A material of its own for each box, so that colouring one leaves the others alone.
        r->material = std::make_shared<Material>("Lit");
        r->material->SetMainColor(color);
        return r;
    }
    // Advances the world by one step, which runs the render stage, and only then reads the pixels.
    // The saved picture is for people to look at; the tests judge the returned image.
    Image Frame(const char* shotName) {
        world.Step(1.0f / 30);
        Image image = ctx->renderer->ReadPixels();
        image.WritePng(GlTestContext::ShotPath(shotName));
        return image;
    }
    // Pixel (from the top) where a camera sees a world point.
    static Vec2 Pixel(const Camera& camera, Vec3 world) {
        // Screen points count y from the bottom and image rows from the top: at a height of 480, a
        // y of 100 becomes row 380.
        Vec3 s = camera.WorldToScreenPoint(world);
        return {s.x, Screen::Height() - s.y};
    }

    GlTestContext* ctx = nullptr;
    // GoogleTest builds a new fixture for each test, so objects and UI builders do not carry over,
    // unlike the shared context.
    World world;
    RenderSystem* system = nullptr;
};

class BattleLikeScene : public SceneRenderTest, public ::testing::WithParamInterface<ShadowMode> {};

// Draws a scene with every kind of renderer once per shadow mode and samples a few spots whose
// colour is predictable. Both modes must pass the same checks.
TEST_P(BattleLikeScene, ShowsSkyGroundShadowAndObjects) {
    RenderSettings::Get().shadowMode = GetParam();
    Camera* camera = AddCamera({0, 6, -12}, {0, 1.5f, 0});
    SceneObject* sun = world.CreateObject("Sun");
    sun->GetTransform()->SetRotation(Quat::Euler(45, 100, 0));  // from the left, a little from the front
    sun->AddComponent<Light>();
    // The slab is 0.1 thick and centred at -0.05, so its top lies at height 0, where the ground
    // points below are taken.
    MeshRenderer* ground = AddBox({0, -0.05f, 0}, Color::Hex(0x8fcf6a), {30, 0.1f, 30});
    ground->castShadows = false;
    ground->shadowGround = true;
    MeshRenderer* tower = AddBox({0, 1.5f, 0}, Color::Hex(0xe0a050), {1.5f, 3, 1.5f});
    AddBox({-2.5f, 0.5f, -1}, Color::Hex(0x5a9be0));
    SceneObject* ball = world.CreateObject("Bomb");
    ball->GetTransform()->SetPosition({2.5f, 1, -1});
    auto* sphere = ball->AddComponent<MeshRenderer>();
    sphere->SetPrimitive(PrimitiveType::Sphere);
    sphere->color = Color::Hex(0x404040);

    SceneObject* fx = world.CreateObject("Sparks");
    auto* particles = fx->AddComponent<ParticleRenderer>();
    // Twenty overlapping particles in a row from x = -1 to 0.9, just above the tower's top at
    // height 3.
    for (int i = 0; i < 20; ++i)
        particles->particles.push_back({{-1.0f + i * 0.1f, 3.5f + 0.1f * (i % 3), -1}, 0.4f, 0, Color(1, 0.8f, 0.2f, 0.8f)});
    SceneObject* guide = world.CreateObject("Guide");
    auto* line = guide->AddComponent<LineRenderer>();
    line->positions = {{-3, 0.2f, -3}, {0, 2, -2}, {3, 0.2f, -3}};
    line->startColor = Color::Hex(0xffffff);
    line->endColor = Color::Hex(0xff4040);
    line->startWidth = line->endWidth = 0.15f;

    // A name per mode keeps the second run from overwriting the first picture.
    Image image = Frame(GetParam() == ShadowMode::Planar ? "battle_like_scene" : "battle_like_scene_shadow_map");

    Color skyTop = image.GetPixel(GlTestContext::WIDTH / 2, 4);
    EXPECT_GT(skyTop.b, skyTop.r + 0.15f) << "a blue sky at the top";
    // Open ground near the camera, away from the objects and on the side the light comes from, so
    // it serves as the unshaded reference.
    Vec2 groundPx = Pixel(*camera, {-1.5f, 0, -7});
    Color grass = image.GetPixel(static_cast<int>(groundPx.x), static_cast<int>(groundPx.y));
    EXPECT_GT(grass.g, grass.r) << "green ground in front";
    // The light travels right (and a little towards the camera): the tower's shadow lies on the
    // ground to its right, beside its base; compare that ground with open ground.
    Vec3 along = sun->GetTransform()->Forward();
    // Flattened and scaled to 1.6 units from the tower's centre: outside its half width of 0.75,
    // yet well within the shadow, which at a 45 degree light reaches about 3 units past a tower 3
    // high.
    Vec3 shadowSpot = Vec3{along.x, 0, along.z}.Normalized() * 1.6f;
    Vec2 shadowPx = Pixel(*camera, shadowSpot);
    Color shaded = image.GetPixel(static_cast<int>(shadowPx.x), static_cast<int>(shadowPx.y));
    EXPECT_LT(Luma(shaded), Luma(grass) - 0.05f) << "the tower casts a shadow on the ground";
    Vec2 towerPx = Pixel(*camera, tower->GetTransform()->GetPosition());
    Color towerColor = image.GetPixel(static_cast<int>(towerPx.x), static_cast<int>(towerPx.y));
    EXPECT_GT(towerColor.r, towerColor.b + 0.2f) << "the orange tower in the middle";
    EXPECT_LT(ctx->renderer->Stats().drawCalls, 12) << "boxes sharing a mesh batch into few draws";
    // Open sky stays sky: no shadow hangs in the air beyond the ground.
    Color sky = image.GetPixel(GlTestContext::WIDTH / 2, 60);
    // A shadow drawn past the edge of the ground would darken this spot.
    EXPECT_GT(Luma(sky), 0.5f);
}

// The last argument names the runs after their mode, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Shadows, BattleLikeScene, ::testing::Values(ShadowMode::Planar, ShadowMode::Map),
                         [](const auto& info) { return info.param == ShadowMode::Planar ? "Planar" : "Map"; });

// Checks the direction of a camera turn by the picture itself, then checks that the projection
// maths give the same place.
TEST_F(SceneRenderTest, TurningTheCameraMovesTheBoxOnScreen) {
    // The camera looks at the box, then turns right: the box must move to the left of the picture.
    Camera* camera = AddCamera({0, 0, -6}, {0, 0, 0});
    camera->clear = ClearMode::SolidColor;
    // On black, only the white box can exceed the brightness limit used to find it.
    camera->backgroundColor = Color::Black();
    AddBox({0, 0, 0}, Color::Hex(0xffffff), {0.3f, 0.3f, 0.3f});
    // Averages the column of the bright pixels. It returns -1 when there are none, which the check
    // for a visible box relies on.
    auto centroidX = [](const Image& image) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (Luma(image.GetPixel(x, y)) > 0.2f) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n : -1.0;
    };
    double before = centroidX(Frame("camera_before_turn"));
    camera->GetTransform()->SetRotation(Quat::Euler(0, 10, 0));
    double after = centroidX(Frame("camera_after_turn"));
    // The camera looks straight at the box, so its middle must lie near column 270 / 2 = 135.
    EXPECT_NEAR(before, GlTestContext::WIDTH / 2.0, 3.0);
    ASSERT_GE(after, 0) << "the box is still in view";
    EXPECT_LT(after, before - 40) << "turning right moves what is ahead to the left";
    // And the maths the UI uses agree with the picture.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).x, after, 2.0);
}

// Checks placement, blending, drawing order and a custom material with one picture. UI coordinates
// start at the bottom left.
TEST_F(SceneRenderTest, UIQuadsCoverTheirRectanglesInOrder) {
    Camera* camera = AddCamera({0, 0, -6}, {0, 0, 0});
    camera->clear = ClearMode::SolidColor;
    camera->backgroundColor = Color::Black();
    Material gray("UI/Gray");
    gray.SetFloat("_Factor1", 5);
    gray.SetFloat("_Factor2", 0);
    // The grey material is passed by address and has to stay alive until the frame is drawn.
    system->AddUIBuilder(0, [&](UIDrawList& ui) {
        ui.AddRect({20, 40, 100, 60}, Color(1, 0, 0, 1));      // red
        ui.AddRect({70, 60, 100, 60}, Color(0, 0, 1, 0.5f));   // half-transparent blue over it
        ui.AddRect({20, 300, 80, 80}, Color(1, 0.5f, 0, 1), nullptr, {0, 0}, {1, 1}, &gray);
    });
    Image image = Frame("ui_quads");
    // Turns a UI height into an image row: y = 50 is row 480 - 1 - 50 = 429.
    auto at = [&](float x, float y) { return image.GetPixel(static_cast<int>(x), image.height - 1 - static_cast<int>(y)); };
    Color red = at(40, 50);
    EXPECT_GT(red.r, 0.95f);
    EXPECT_LT(red.b, 0.05f);
    // Inside both rectangles, where half-transparent blue over red leaves about half of each. In
    // the opposite order the red would hide the blue.
    Color mixed = at(100, 80);
    EXPECT_NEAR(mixed.r, 0.5f, 0.05f) << "blended over the red";
    EXPECT_NEAR(mixed.b, 0.5f, 0.05f);
    // Right of the red rectangle, which ends at x = 120, and below the blue one, which starts at y
    // = 60.
    Color outside = at(125, 45);
    EXPECT_LT(Luma(outside), 0.05f) << "nothing drawn beside the rectangles";
    // One unit inside and two units outside the red corner at (20, 40), which catches a shift or a
    // wrong size of a few pixels.
    Color edgeIn = at(21, 41), edgeOut = at(18, 38);
    EXPECT_GT(edgeIn.r, 0.9f);
    EXPECT_LT(edgeOut.r, 0.1f);
    Color grey = at(60, 340);
    EXPECT_NEAR(grey.r, grey.g, 0.02f) << "the grey material drains the orange";
    EXPECT_NEAR(grey.g, grey.b, 0.02f);
    EXPECT_GT(grey.r, 0.3f);
}

// Follows the draw count over successive frames under an opaque cover: none, then one frame that
// draws the world anyway, then none again. Shaders are thus ready before the cover goes away.
TEST_F(SceneRenderTest, AWorldUnderAFullCoverIsDrawnOnlyToPrepareItsShaders) {
    Camera* camera = AddCamera({0, 0, -6}, {0, 0, 0});
    camera->clear = ClearMode::SolidColor;
    camera->backgroundColor = Color::Black();
    AddBox({0, 0, 0}, Color(1, 0, 0, 1));
    // Captured by reference, so changing it later changes what the builder adds in the next frame.
    bool covered = true;
    system->AddUIBuilder(0, [&](UIDrawList& ui) {
        if (covered) ui.AddRect({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                                Color(0, 0, 1, 1));
        // Stays when the cover is gone, so the UI still takes one draw and the subtraction below
        // holds throughout.
        ui.AddRect({10, 10, 20, 20}, Color::White());
    });
    // Renders a new frame at each call, so the order and number of calls matter: an extra one
    // would shift the sequence being checked.
    auto worldDraws = [&] {
        world.Step(1.0f / 30);
        return ctx->renderer->Stats().drawCalls - 1;  // the UI is one draw
    };
    EXPECT_EQ(worldDraws(), 0) << "the first frame draws the cover alone";
    EXPECT_GT(worldDraws(), 0) << "the second draws the world once under it";
    EXPECT_EQ(worldDraws(), 0);
    // Reads the third frame, in which the world was skipped again.
    Image image = ctx->renderer->ReadPixels();
    Color centre = image.GetPixel(image.width / 2, image.height / 2);
    EXPECT_GT(centre.b, 0.95f) << "the cover shows";
    EXPECT_LT(centre.r, 0.05f);
    covered = false;
    // The world has to return in the very first frame without the cover, or the screen would show
    // a gap.
    EXPECT_GT(worldDraws(), 0);
    image = ctx->renderer->ReadPixels();
    EXPECT_GT(image.GetPixel(image.width / 2, image.height / 2).r, 0.3f) << "the box shows again";
}

// Builds a camera and a sphere from JSON instead of code, then proves by the picture that the
// fields took effect.
TEST_F(SceneRenderTest, ContentBuildsTheSameComponents) {
    nlohmann::json scene = nlohmann::json::parse(R"({
        "name": "Root",
        "children": [
            {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
             "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 2,
                             "clear": "SolidColor", "backgroundColor": "#000000"}]},
            {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Sphere",
                             "material": {"shader": "Unlit", "color": "#00ff00"}}]}
        ]})");
    InstantiateFromJson(world, scene);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    Image image = Frame("content_sphere");
    Color center = image.GetPixel(image.width / 2, image.height / 2);
    // The scene has no light, and the unlit shader must show the plain material colour without
    // one.
    EXPECT_GT(center.g, 0.95f);
    EXPECT_LT(center.r, 0.05f);
    // An orthographic size of 2 shows 4 units of height: the unit sphere spans a quarter of it.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        // Keeps the first and last green rows of the middle column, which passes through the
        // sphere's centre and so gives its full height.
        if (image.GetPixel(image.width / 2, y).g > 0.5f) {
            if (top < 0) top = y;
            bottom = y;
        }
    }
    // Both end rows count, hence the + 1, and a quarter of 480 rows is 120. With no green pixel
    // both stay -1, the sum is 1 and the check fails.
    EXPECT_NEAR(bottom - top + 1, image.height / 4, 3);
}

}  // namespace
}  // namespace engine
