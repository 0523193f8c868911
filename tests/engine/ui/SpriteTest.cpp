/*
 * Checks sprites from their files on disk to the widgets that draw them: atlas lookup, texture
 * coordinates, sprite swapping, content errors and single pictures. The fixture writes a small
 * atlas into a temporary directory and makes it the resource root, so the tests load real files by
 * their path without an extension. A test that needs further files writes them under the same root
 * before loading them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

class Sprites : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The process id and the test name keep test processes running at the same time from
        // sharing, or deleting, each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("siegeworks-ui-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "SpriteAtlas");
        ASSERT_TRUE(Image::Filled(128, 64, Color::White()).WritePng((dir / "SpriteAtlas/UI.png").string()));
        // Names no texture, so the atlas uses the picture beside it with the same base name,
        // UI.png.
        Write("SpriteAtlas/UI.json", R"({"sprites": [
            {"name": "normal", "rect": [0, 0, 64, 64], "border": [8, 8, 8, 8]},
            {"name": "pressed", "rect": [64, 0, 64, 32], "pivot": [0, 1]}]})");
        world->GetResources().SetRoot(dir);
    }
    void TearDown() override {
        // The world is taken down before its resource files are deleted.
        UIFixture::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    void Write(const char* path, const char* text) { std::ofstream(dir / path) << text; }
    std::filesystem::path dir;
};

TEST_F(Sprites, AtlasSpritesCarryTheirRectangleBorderAndPivot) {
    auto* atlas = world->GetResources().Load<SpriteAtlas>("SpriteAtlas/UI");
    ASSERT_NE(atlas, nullptr);
    auto pressed = atlas->GetSprite("pressed");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->texture, atlas->texture);
    // The rectangle starts at x = 64 of 128 and ends at y = 32 of 64, which gives 0.5 for both.
    EXPECT_FLOAT_EQ(pressed->UVMin().x, 0.5f);
    EXPECT_FLOAT_EQ(pressed->UVMax().y, 0.5f);
    EXPECT_EQ(pressed->pivot, (Vec2{0, 1}));
    EXPECT_EQ(atlas->GetSprite("normal")->border, (Vec4{8, 8, 8, 8}));
    EXPECT_EQ(atlas->GetSprite("missing"), nullptr);
}

TEST_F(Sprites, WidgetsTakeSpritesFromContentAndSwapThem) {
    SceneObject* root = MakeScreen(R"([{"name": "B", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
        "components": [{"type": "UIImage", "sprite": "SpriteAtlas/UI:normal", "imageType": "Sliced"},
                       {"type": "Button", "transition": "SpriteSwap", "pressedSprite": "SpriteAtlas/UI:pressed"}]}])");
    auto* image = At<UIImage>(root, "B");
    auto* atlas = world->GetResources().Load<SpriteAtlas>("SpriteAtlas/UI");
    EXPECT_EQ(image->GetSprite(), atlas->GetSprite("normal"));
    // Borders on all four sides cut the image into 3 by 3 pieces, each a quad with four vertices,
    // 36 in all.
    EXPECT_EQ(Draw().Vertices().size(), 9u * 4);
    pointer.Press({375, 667});
    Step();
    // The swap changes only the active sprite, so the release can return to the image's own one.
    EXPECT_EQ(image->GetActiveSprite(), atlas->GetSprite("pressed"));
    EXPECT_EQ(image->GetSprite(), atlas->GetSprite("normal"));  // code reading the sprite sees its own
    pointer.Release();
    Step();
    EXPECT_EQ(image->GetActiveSprite(), atlas->GetSprite("normal"));
}

TEST_F(Sprites, BadSpriteReferencesAreContentErrors) {
    struct Case {
        const char* sprite;
        const char* message;
    };
    // The values are raw JSON, which is why the strings bring their own quotes and 12 stays a
    // number. A colon separates atlas and sprite; without one the path means a whole picture.
    const Case cases[] = {{"\"SpriteAtlas/UI:nope\"", "has no sprite 'nope'"},
                          {"\"SpriteAtlas/None:x\"", "no sprite atlas at"},
                          {"\"Textures/None\"", "no picture at"},
                          {"12", "expected"}};
    for (const Case& c : cases) {
        try {
            MakeScreen(std::string(R"([{"name": "I", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage", "sprite": )") +
                       c.sprite + "}]}]");
            // Reached only if nothing was thrown. An exception of another type leaves the loop and
            // fails the test.
            ADD_FAILURE() << c.sprite << " loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must also name the field, so that an author can find the bad entry.
            EXPECT_NE(std::string(e.what()).find("sprite"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Sprites, AtlasRectanglesMustLieInThePicture) {
    // 100 + 64 = 164 runs past the picture's width of 128. The texture is named here because no
    // Bad.png exists.
    Write("SpriteAtlas/Bad.json", R"({"texture": "UI.png", "sprites": [{"name": "x", "rect": [100, 0, 64, 64]}]})");
    EXPECT_THROW(world->GetResources().Load<SpriteAtlas>("SpriteAtlas/Bad"), ContentError);
}

TEST_F(Sprites, APictureServesAsOneSprite) {
    std::filesystem::create_directories(dir / "Textures");
    Image::Filled(30, 20, Color::White()).WritePng((dir / "Textures/Logo.png").string());
    auto* asset = world->GetResources().Load<SpriteAsset>("Textures/Logo");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->sprite->Size(), (Vec2{30, 20}));
    SceneObject* root = MakeScreen(R"([{"name": "I", "transform": {"type": "UIRect"},
                                        "components": [{"type": "UIImage", "sprite": "Textures/Logo"}]}])");
    // The rectangle takes the sprite's size in pixels, 30 by 20, at canvas scale 1.
    At<UIImage>(root, "I")->SetNativeSize();
    EXPECT_EQ(RectAt(root, "I")->GetSize(), (Vec2{30, 20}));
}

}  // namespace
