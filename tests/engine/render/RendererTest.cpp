#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Projection.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Font.h"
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

// An orange lit box at the origin, seen from above-left-front, with the sun and no shadows.
struct BoxScene {
    Projection cam = LookAtOrigin({-3, 3, -4});
    Material material{"Lit"};
    DrawList list{ViewPoint{cam.position}};
    LightSetup light;

    BoxScene() {
        material.SetMainColor(Color::Hex(0xd08040));
        list.AddMesh(*Mesh::Primitive(PrimitiveType::Box), material, Mat4::Identity());
        light.shadows = false;
    }
    BoxScene(const BoxScene&) = delete;  // the list points at the material
    BoxScene& operator=(const BoxScene&) = delete;
};

TEST_F(RendererTest, LitBoxIsBrighterOnTheFaceTheLightHits) {
    // The camera sees the box's top (+y), front (−z) and left (−x) faces; the sun comes from
    // above-left-front, so the top is brightest and... each face is measured where it shows.
    BoxScene box;
    Projection& cam = box.cam;
    box.light.direction = Vec3{0.2f, -1.0f, 0.3f}.Normalized();  // mostly from above
    Image image = Draw(cam, box.list, box.light);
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

TEST_F(RendererTest, APlacedFrameDrawsOnlyInItsAreaWithBarsBeside) {
    // A 150 pixel wide frame in the middle of the 270 pixel wide framebuffer.
    Renderer& r = *ctx->renderer;
    const GameArea area{60, 0, 150, GlTestContext::HEIGHT};
    r.SetPlacement(area, GlTestContext::WIDTH, GlTestContext::HEIGHT);
    struct Unplace {
        Renderer& r;
        ~Unplace() { r.SetPlacement({0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT}, GlTestContext::WIDTH, GlTestContext::HEIGHT); }
    } unplace{r};

    BoxScene box;
    const Projection& cam = box.cam;
    // Red from beyond the frame's left edge to a third of it, unclipped; green clipped to the
    // frame's right third, drawn wider than its clip and into the right bar.
    UIDrawList ui;
    ui.AddRect({-40, 0, 90, 40}, Color::Hex(0xff0000));
    ui.PushClip({100, 0, 50, 40});
    ui.AddRect({80, 0, 120, 40}, Color::Hex(0x00ff00));
    ui.PopClip();

    r.BeginFrame(area.width, area.height);
    CameraSetup camera;
    camera.view = cam.ViewMatrix();
    camera.projection = cam.ProjectionMatrix(cam.Aspect(area.width, area.height));
    camera.position = cam.position;
    cam.PixelRect(area.width, area.height, camera.viewport);
    camera.clear = ClearMode::SolidColor;
    camera.background = Color::Hex(0x0000ff);
    r.RenderCamera(camera, box.list, box.light);
    r.RenderUI(ui);
    Image whole = r.ReadFramebuffer();
    Image frame = r.ReadPixels();
    whole.WritePng(GlTestContext::ShotPath("placed_frame"));

    ASSERT_EQ(whole.width, GlTestContext::WIDTH);
    ASSERT_EQ(frame.width, area.width);
    ASSERT_EQ(frame.height, area.height);
    const Color bar = r.barColor;
    auto near = [](Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f; };
    const int bottom = GlTestContext::HEIGHT - 20, middle = GlTestContext::HEIGHT / 2;
    // The bars: untouched by the camera's clear and by UI drawn past the frame's edges.
    for (int y : {5, middle, bottom}) {
        EXPECT_TRUE(near(whole.GetPixel(30, y), bar)) << "left bar at " << y;
        EXPECT_TRUE(near(whole.GetPixel(240, y), bar)) << "right bar at " << y;
    }
    // Inside: the camera's background, the box at the frame's centre, the UI at the frame's corner.
    EXPECT_TRUE(near(whole.GetPixel(60 + 75, 5), Color::Hex(0x0000ff)));
    EXPECT_FALSE(near(Sample(whole, 60 + 75, middle), Color::Hex(0x0000ff))) << "the box shows at the frame's centre";
    EXPECT_TRUE(near(whole.GetPixel(62, bottom), Color::Hex(0xff0000)));
    EXPECT_TRUE(near(whole.GetPixel(60 + 75, bottom), Color::Hex(0x0000ff))) << "between the two rectangles";
    EXPECT_TRUE(near(whole.GetPixel(60 + 140, bottom), Color::Hex(0x00ff00)));
    EXPECT_TRUE(near(whole.GetPixel(60 + 95, bottom), Color::Hex(0x0000ff))) << "green is cut to its clip";
    // The frame's own pixels are that area of the framebuffer.
    for (int y : {5, middle, bottom})
        for (int x : {0, 75, 149}) EXPECT_EQ(frame.GetPixel(x, y), whole.GetPixel(60 + x, y)) << x << "," << y;
}

TEST_F(RendererTest, ParticleSystemsOfOneMaterialAreOneDrawInBackToFrontOrder) {
    // Two opaque-coloured systems of one material over the middle of the view: the far one red,
    // the near one green. They are one draw, and the near one still covers the far one.
    Projection cam = LookAtOrigin({0, 0, -6});
    Material particles("Particles/Alpha");
    DrawList list(ViewPoint{cam.position, cam.rotation * Vec3::Right(), cam.rotation * Vec3::Up(), cam.rotation * Vec3::Forward()});
    const Particle nearGreen{{0, 0, -1}, 2.0f, 0, Color(0, 1, 0, 1)};
    const Particle farRed{{0, 0, 1}, 2.0f, 0, Color(1, 0, 0, 1)};
    list.AddParticles(particles, &nearGreen, 1);
    list.AddParticles(particles, &farRed, 1);
    LightSetup light;
    light.shadows = false;
    Image one = Draw(cam, list, light);
    EXPECT_EQ(ctx->renderer->Stats().drawCalls, 1);
    Color middle = Sample(one, GlTestContext::WIDTH / 2, GlTestContext::HEIGHT / 2, 1);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(middle.r, 0.1f) << "the far system is drawn first";

    // A blended mesh between them in depth keeps them apart: three draws, in depth order.
    Material glass("Unlit");
    glass.renderQueue = RENDER_QUEUE_TRANSPARENT;
    glass.blend = BlendMode::Alpha;
    glass.zWrite = false;
    glass.cull = CullMode::Off;
    glass.SetMainColor(Color(0, 0, 1, 1));
    list.AddMesh(*Mesh::Primitive(PrimitiveType::Quad), glass, Mat4::TRS({0, 0, 0}, Quat::Identity(), {0.5f, 0.5f, 1}));
    Image three = Draw(cam, list, light);
    EXPECT_EQ(ctx->renderer->Stats().drawCalls, 3);
    middle = Sample(three, GlTestContext::WIDTH / 2, GlTestContext::HEIGHT / 2, 1);
    EXPECT_GT(middle.g, 0.9f) << "the near system still covers the quad";
}

TEST_F(RendererTest, CountsThePixelsAFrameShadesWhenAsked) {
    // Two overlapping UI rectangles: the whole frame, then its left half over it.
    constexpr float W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT;
    UIDrawList ui;
    ui.AddRect({0, 0, W, H}, Color::Hex(0x203040));
    ui.AddRect({0, 0, W / 2, H}, Color(1, 1, 1, 0.5f));
    Renderer& r = *ctx->renderer;
    auto frame = [&](bool count) {
        r.countPixels = count;
        r.BeginFrame(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        r.RenderUI(ui);
        r.EndFrame();
        r.countPixels = false;
        return r.Stats().pixelsShaded;
    };
    EXPECT_EQ(frame(true), static_cast<uint64_t>(W * H * 1.5f));
    EXPECT_EQ(frame(false), 0u) << "not counted unless asked";
    EXPECT_EQ(frame(true), static_cast<uint64_t>(W * H * 1.5f)) << "each frame counts afresh";
}

// A cover over the whole framebuffer is painted by a clear: the frame must be the one its quad
// draws, to the byte, with the world under it hidden and the UI after it drawn over it.
TEST_F(RendererTest, AWholeFrameCoverLooksAsItsQuadDrawsIt) {
    constexpr float W = GlTestContext::WIDTH, H = GlTestContext::HEIGHT;
    BoxScene box;
    Texture picture(Image::Filled(2, 2, Color(0.9f, 0.5f, 0.1f, 0.6f)));
    auto frame = [&](bool tracked) {
        UIDrawList ui;
        if (tracked) ui.SetCoverArea(W, H);
        ui.AddRect({10, 10, 40, 40}, Color::White(), &picture);  // under the cover: hidden
        ui.AddRect({0, 0, W, H}, Color(0.13f, 0.2f, 0.37f, 1));
        ui.AddRect({20, 30, 100, 60}, Color(1, 1, 1, 0.5f));
        ui.AddRect({60, 50, 80, 80}, Color::White(), &picture);
        EXPECT_EQ(ui.Covered(), tracked);
        return Draw(box.cam, box.list, box.light, &ui);
    };
    const Image cleared = frame(true), drawn = frame(false);
    ASSERT_EQ(cleared.pixels.size(), drawn.pixels.size());
    EXPECT_TRUE(cleared.pixels == drawn.pixels) << "a cleared cover differs from its quad";
    EXPECT_EQ(cleared.GetPixel(static_cast<int>(W) / 2, static_cast<int>(H) / 2), Color::Hex(0x21335e))
        << "the box under the cover shows";
    EXPECT_NE(cleared.GetPixel(100, static_cast<int>(H) - 90), Color::Hex(0x21335e)) << "the picture over it is missing";
}

// Rims of several widths around glyphs at fractional positions: the font's baked rim picture
// leaves what the glyph stamped in eight directions leaves. Only its filtering differs (the
// merged picture is filtered once, the stamps each): a pixel at the rim's edge may differ a
// little, the ink in all is the same.
TEST_F(RendererTest, ABakedRimLooksLikeTheGlyphStampedInEightDirections) {
    const std::shared_ptr<Font>& font = Font::Default();
    ASSERT_TRUE(font) << "DejaVu Sans is missing (scripts/install-deps)";
    const Color back = Color::Hex(0x6080a0), rimColour = Color::Hex(0x1a0d00), face = Color::Hex(0xffe060);
    const Texture* atlas = font->GetAtlas().get();
    auto quad = [&](UIDrawList& ui, const Font::Glyph& g, Vec2 pen, Vec2 shift, Color c) {
        const float iw = 1.0f / static_cast<float>(font->AtlasWidth()), ih = 1.0f / static_cast<float>(font->AtlasHeight());
        const float x0 = pen.x + static_cast<float>(g.offsetX) + shift.x, y1 = pen.y - static_cast<float>(g.offsetY) + shift.y;
        ui.AddRect({x0, y1 - static_cast<float>(g.height), static_cast<float>(g.width), static_cast<float>(g.height)}, c, atlas,
                   {static_cast<float>(g.atlasX) * iw, static_cast<float>(g.atlasY) * ih},
                   {static_cast<float>(g.atlasX + g.width * g.density) * iw, static_cast<float>(g.atlasY + g.height * g.density) * ih});
    };
    auto draw = [&](const UIDrawList& ui) {
        Renderer& r = *ctx->renderer;
        r.BeginFrame(GlTestContext::WIDTH, GlTestContext::HEIGHT);
        r.RenderUI(ui);
        return r.ReadPixels();
    };
    for (auto [codepoint, size, rim, pen] : {std::tuple{'W', 24, 2.6f, Vec2{40.3f, 50.6f}}, std::tuple{'g', 30, 3.0f, Vec2{60, 80}},
                                             std::tuple{'1', 18, 1.2f, Vec2{20.5f, 30.5f}}}) {
        SCOPED_TRACE(std::string(1, codepoint));
        const Font::Glyph glyph = font->GetGlyph(static_cast<uint32_t>(codepoint), size);
        const Font::Glyph baked = font->GetRimGlyph(static_cast<uint32_t>(codepoint), size, rim);
        UIDrawList stamped, once;
        stamped.AddRect({0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT}, back);
        once.AddRect({0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT}, back);
        const float d = rim * 0.7071f;
        for (Vec2 o : {Vec2{-rim, 0}, Vec2{rim, 0}, Vec2{0, -rim}, Vec2{0, rim}, Vec2{-d, -d}, Vec2{d, -d}, Vec2{-d, d}, Vec2{d, d}})
            quad(stamped, glyph, pen, o, rimColour);
        quad(stamped, glyph, pen, {}, face);
        quad(once, baked, pen, {}, rimColour);
        quad(once, glyph, pen, {}, face);
        const Image a = draw(stamped), b = draw(once);
        // Ink: how far the pixels are from the background, summed.
        const uint8_t backBytes[3] = {0x60, 0x80, 0xa0};
        double inkA = 0, inkB = 0;
        int worst = 0, far = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            if (i % 4 == 3) continue;
            inkA += std::abs(a.pixels[i] - backBytes[i % 4]);
            inkB += std::abs(b.pixels[i] - backBytes[i % 4]);
            const int diff = std::abs(a.pixels[i] - b.pixels[i]);
            worst = std::max(worst, diff);
            far += diff > 16;
        }
        EXPECT_NEAR(inkB / inkA, 1.0, 0.05) << "the rim as wide and as dark as the stamps'";
        EXPECT_LE(worst, 64) << "largest difference of a channel, in 255ths";
        EXPECT_LT(far, 40) << "channels more than 16/255 apart (edge pixels of the rim only)";
    }
}

}  // namespace
}  // namespace engine
