// The grey material of the content folder, as the grey-out uses it: loaded by path, copied,
// given the grey (5, 0) or half-grey (4, 0.3) factors, and drawn over a green button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/render/GlTestContext.h"
#include "res/GameAtlas.h"
#include "res/ResourceManager.h"
#include "res/TPAtlasManager.h"
#include "ResFixture.h"

using BaseFramework::ResourceManager;
using BaseFramework::TPAtlasManager;

namespace {

// Draws the green button from the real content folder with and without the grey material, and
// compares one pixel read back from the frame. The fixture points the resource database at the
// shipped content, and FaceColour does a complete draw for each material it is given. One test
// checks what the loaded material declares; the other copies it, sets the factor pairs and
// measures colour strength and brightness.
class GrayMaterial : public restest::ResFixture {
protected:
    // Only the database is pointed at the real content. The inherited `root` must stay the
    // temporary folder, because TearDown deletes whatever it names.
    void SetUp() override {
        ResFixture::SetUp();
        world.GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    }

    /// The colour at the middle of the green button's face, drawn with `material` (or none).
    engine::Color FaceColour(engine::test::GlTestContext& ctx, const engine::Material* material) {
        auto sprite = TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, GameAtlas::BTN_GREEN);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves before the null sprite is used.
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return {};
        engine::UIDrawList list;
        const float w = sprite->rect.width, h = sprite->rect.height;
        list.AddRect({0, 0, w, h}, engine::Color::White(), sprite->texture.get(), sprite->UVMin(), sprite->UVMax(), material);
        ctx.renderer->BeginFrame(engine::test::GlTestContext::WIDTH, engine::test::GlTestContext::HEIGHT);
        ctx.renderer->RenderUI(list);
        // The button is drawn from the top edge, but pixel rows count from the bottom, hence the
        // subtraction below: in a frame 600 high, a button 100 high is sampled at row 600 - 55 =
        // 545.
        engine::Image frame = ctx.renderer->ReadPixels();
        // Just below the gloss, in the middle: the flat part of the face.
        return frame.GetPixel(static_cast<int>(w / 2), frame.height - static_cast<int>(h * 0.55f));
    }
};

// Strength of colour: 0 for a pure grey, 0.6 for (0.2, 0.8, 0.3).
float Spread(engine::Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
// The weights add up to 1, so a grey's luma equals its own level; (0.2, 0.8, 0.3) gives about
// 0.56.
float Luma(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

TEST_F(GrayMaterial, ContentNamesTheGreyShaderAndItsFactors) {
    auto* asset = ResourceManager::LoadAsset<engine::MaterialAsset>("Shader/Gray");
    ASSERT_NE(asset, nullptr);
    ASSERT_NE(asset->material, nullptr);
    EXPECT_EQ(asset->material->GetShader(), "UI/Gray");
    EXPECT_TRUE(asset->material->HasProperty("_Factor1"));
    EXPECT_TRUE(asset->material->HasProperty("_Factor2"));
    EXPECT_EQ(asset->material->blend, engine::BlendMode::Alpha) << "UI pictures keep their soft edges";
}

TEST_F(GrayMaterial, FactorsGiveTheGreyAndHalfGreyLooks) {
    REQUIRE_GL(ctx);
    auto* asset = ResourceManager::LoadAsset<engine::MaterialAsset>("Shader/Gray");
    ASSERT_NE(asset, nullptr);
    // Copies keep the loaded asset unchanged and let both factor pairs exist side by side.
    engine::Material gray(*asset->material), halfGray(*asset->material);
    gray.SetFloat("_Factor1", 5);
    gray.SetFloat("_Factor2", 0);
    halfGray.SetFloat("_Factor1", 4);
    halfGray.SetFloat("_Factor2", 0.3f);

    engine::Color normal = FaceColour(*ctx, nullptr);
    engine::Color grey = FaceColour(*ctx, &gray);
    engine::Color half = FaceColour(*ctx, &halfGray);
    // The checks below are relative to this colour; with a pale button they would pass without
    // proving anything.
    ASSERT_GT(Spread(normal), 0.4f) << "the button face is a strong green";
    EXPECT_LT(Spread(grey), 0.02f) << "fully grey";
    EXPECT_NEAR(Luma(grey), Luma(normal), 0.03f) << "grey keeps the brightness";
    // With a normal spread of 0.6, for example, the half-grey must land between 0.14 and 0.22.
    EXPECT_NEAR(Spread(half), 0.3f * Spread(normal), 0.04f) << "a third of the colour shows through";
    EXPECT_LT(Luma(half), Luma(normal)) << "and it is dimmer";
    EXPECT_GT(half.g, half.r) << "still reads as the green button";
}

}  // namespace
