#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Projection.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "GlTestContext.h"

namespace engine {
namespace {

using test::GlTestContext;

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Average colour of a small square around a pixel (y from the top).
Color Sample(const Image& image, int cx, int cy, int radius = 3) {
    Color sum{0, 0, 0, 0};
    int n = 0;
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            Color c = image.GetPixel(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
            ++n;
        }
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

// Pixel position (from the top) of a world point.
Vec2 PixelOf(const Projection& p, Vec3 world) {
    Vec3 s = p.WorldToScreenPoint(world, GlTestContext::WIDTH, GlTestContext::HEIGHT);
    return {s.x, GlTestContext::HEIGHT - s.y};
}

class RendererTest : public ::testing::Test {
protected:
    Image Draw(const Projection& projection, DrawList& list, const LightSetup& light, const UIDrawList* ui = nullptr,
               ClearMode clear = ClearMode::SolidColor) {
        Renderer& r = *ctx->renderer;
        r.BeginFrame(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        CameraSetup camera;
        camera.view = projection.ViewMatrix();
        camera.projection = projection.ProjectionMatrix(projection.Aspect(GlTestContext::WIDTH, GlTestContext::HEIGHT));
        camera.position = projection.position;
        projection.PixelRect(GlTestContext::WIDTH, GlTestContext::HEIGHT, camera.viewport);
        camera.clear = clear;
        camera.background = Color::Black();
        r.RenderCamera(camera, list, light);
        if (ui) r.RenderUI(*ui);
        return r.ReadPixels();
    }

    void SetUp() override {
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
    }

    GlTestContext* ctx = nullptr;
    std::string why;
};

Projection LookAtOrigin(Vec3 from) {
    Projection p;
    p.position = from;
    p.rotation = Quat::LookRotation((Vec3{} - from).Normalized());
    return p;
}

TEST_F(RendererTest, LitBoxIsBrighterOnTheFaceTheLightHits) {
    // The camera sees the box's top (+y), front (−z) and left (−x) faces; the sun comes from
    // above-left-front, so the top is brightest and... each face is measured where it shows.
    Projection cam = LookAtOrigin({-3, 3, -4});
    Material material("Lit");
    material.SetMainColor(Color::Hex(0xd08040));
    DrawList list(ViewPoint{cam.position});
    list.AddMesh(*Mesh::Primitive(PrimitiveType::Box), material, Mat4::Identity());

    LightSetup light;
    light.shadows = false;
    light.direction = Vec3{0.2f, -1.0f, 0.3f}.Normalized();  // mostly from above
    Image image = Draw(cam, list, light);
    image.WritePng(GlTestContext::ShotPath("lit_box"));

    Color top = Sample(image, static_cast<int>(PixelOf(cam, {0, 0.5f, 0}).x), static_cast<int>(PixelOf(cam, {0, 0.5f, 0}).y));
    Vec2 frontPx = PixelOf(cam, {0.1f, 0, -0.5f});
    Color front = Sample(image, static_cast<int>(frontPx.x), static_cast<int>(frontPx.y));
    Vec2 bgPx{5, 5};
    Color background = Sample(image, static_cast<int>(bgPx.x), static_cast<int>(bgPx.y), 2);

    EXPECT_GT(Luma(top), Luma(front) + 0.1f) << "the top faces the light, the front barely";
    EXPECT_GT(Luma(front), Luma(background) + 0.1f) << "the shaded face is still lit by the ambient light";
    EXPECT_GT(top.r, top.b) << "the material's orange shows";
}

}  // namespace
}  // namespace engine
