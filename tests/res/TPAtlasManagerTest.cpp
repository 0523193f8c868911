// Sprites and loose textures through the atlas manager's caches. The caches are process-wide,
// so every test uses atlas and folder names of its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "res/GameAtlas.h"
#include "res/ResourceManager.h"
#include "res/TPAtlasManager.h"
#include "ResFixture.h"

using BaseFramework::ResourceManager;
using BaseFramework::TPAtlasManager;
using engine::LogSeverity;

namespace {

// Checks the atlas manager's separate caches for atlases, sprites and sets of loose textures.
// Tests write small pictures and atlas files, ask for a sprite or texture, then change or unload
// something and ask again. Comparing pointers shows whether an answer came from a cache. Misses
// and unloads are read from the cache queries and from the count of error lines. A second fixture
// at the end sends the game's own atlas through the same calls.
class AtlasCaches : public restest::ResFixture {
protected:
    /// An atlas "SpriteAtlas/<name>" of a 64×32 page with sprites "a" (left half) and, when
    /// asked, "b" at `bX`.
    void WriteAtlas(const std::string& name, int bX = -1) {
        WritePicture("SpriteAtlas/" + name + ".png", 64, 32, engine::Color{1, 0, 0, 1});
        std::string sprites = R"({"name": "a", "rect": [0, 0, 32, 32], "border": [4, 4, 4, 4]})";
        // With bX at 32 the list gains "b" at [32, 0, 16, 16]; a negative bX leaves it out.
        if (bX >= 0) sprites += R"(, {"name": "b", "rect": [)" + std::to_string(bX) + R"(, 0, 16, 16]})";
        // The page is given by bare file name, since it lies beside the JSON.
        WriteFile("SpriteAtlas/" + name + ".json", R"({"texture": ")" + name + R"(.png", "sprites": [)" + sprites + "]}");
    }
};

TEST_F(AtlasCaches, SecondRequestIsAnsweredFromTheSpriteCache) {
    WriteAtlas("Twice", 32);
    auto first = TPAtlasManager::GetSprite("Twice", "a");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.width, 32);
    EXPECT_EQ(first->border.x, 4);
    EXPECT_TRUE(TPAtlasManager::IsAtlasCached("SpriteAtlas/Twice"));
    // The sprite key is the atlas path with the sprite name joined on without a separator:
    // "SpriteAtlas/Twice" and "a".
    EXPECT_TRUE(TPAtlasManager::IsSpriteCached("SpriteAtlas/Twicea"));
    // Were the atlas asked again, the database would read the files afresh and hand out a new
    // sprite object; the cache hands out the first one.
    world.GetResources().Unload<engine::SpriteAtlas>("SpriteAtlas/Twice");
    EXPECT_EQ(TPAtlasManager::GetSprite("Twice", "a"), first);
    EXPECT_EQ(Count(LogSeverity::Error), 0);
}

TEST_F(AtlasCaches, MissingAtlasFailsAtEveryCallAndIsNotLoadedAgain) {
    EXPECT_EQ(TPAtlasManager::GetSprite("Absent", "a"), nullptr);
    EXPECT_EQ(TPAtlasManager::GetSprite("Absent", "a"), nullptr);
    // Two calls give two errors: remembering the miss saves the load but not the message.
    EXPECT_EQ(Count(LogSeverity::Error, "[TPAtlas] GetError SpriteAtlas/Absent, a, "), 2);
    // The miss is stored as an atlas entry, while no entry is made for the sprite.
    EXPECT_TRUE(TPAtlasManager::IsAtlasCached("SpriteAtlas/Absent"));
    EXPECT_FALSE(TPAtlasManager::IsSpriteCached("SpriteAtlas/Absenta"));
    // The miss is remembered: an atlas that appears later is not looked for.
    WriteAtlas("Absent");
    EXPECT_EQ(TPAtlasManager::GetSprite("Absent", "a"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Error, "[TPAtlas] GetError SpriteAtlas/Absent, a, "), 3);
}

TEST_F(AtlasCaches, UnknownSpriteIsCachedAsAbsentWithoutALogLine) {
    WriteAtlas("NoSuchSprite");
    EXPECT_EQ(TPAtlasManager::GetSprite("NoSuchSprite", "zzz"), nullptr);
    // Here the atlas exists, so the null itself is stored under the sprite's key, unlike the case
    // of a missing atlas.
    EXPECT_TRUE(TPAtlasManager::IsSpriteCached("SpriteAtlas/NoSuchSpritezzz"));
    EXPECT_EQ(Count(LogSeverity::Error), 0);
}

TEST_F(AtlasCaches, UnloadForgetsTheAtlasButKeepsItsSprites) {
    WriteAtlas("Unload", 32);
    auto a = TPAtlasManager::GetSprite("Unload", "a");
    ASSERT_NE(a, nullptr);
    TPAtlasManager::UnloadAtlas("SpriteAtlas/Unload");
    EXPECT_FALSE(TPAtlasManager::IsAtlasCached("SpriteAtlas/Unload"));
    // The atlas changes on disk: a sprite not asked for before comes from the new file, the
    // one already handed out stays as it was.
    WriteAtlas("Unload", 48);
    auto b = TPAtlasManager::GetSprite("Unload", "b");
    ASSERT_NE(b, nullptr);
    // The old file had "b" at 32, so 48 shows that the atlas was read again.
    EXPECT_EQ(b->rect.x, 48);
    // Still the first object, although its atlas has been unloaded and reloaded since.
    EXPECT_EQ(TPAtlasManager::GetSprite("Unload", "a"), a);

    TPAtlasManager::UnloadAtlas("SpriteAtlas/NeverLoaded");
    EXPECT_EQ(Count(LogSeverity::Error, "can not find SpriteAtlas/NeverLoaded to be unload"), 1);
}

TEST_F(AtlasCaches, UnloadAllForgetsEveryAtlas) {
    WriteAtlas("AllOne");
    WriteAtlas("AllTwo");
    auto one = TPAtlasManager::GetSprite("AllOne", "a");
    TPAtlasManager::GetSprite("AllTwo", "a");
    // Leaves a remembered miss among the atlases, which the unload must forget as well.
    TPAtlasManager::LoadAtlas("SpriteAtlas/AllMissing");
    TPAtlasManager::UnloadAllAtlas();
    for (const char* path : {"SpriteAtlas/AllOne", "SpriteAtlas/AllTwo", "SpriteAtlas/AllMissing"})
        EXPECT_FALSE(TPAtlasManager::IsAtlasCached(path)) << path;
    // The sprite cache is not touched by unloading the atlases, so the same object comes back.
    EXPECT_EQ(TPAtlasManager::GetSprite("AllOne", "a"), one);
    EXPECT_EQ(Count(LogSeverity::Error), 0);
}

TEST_F(AtlasCaches, TextureSetsFromAPictureOrAFolder) {
    // "Loose/coin" names a single picture, while "Pack/set" names a folder whose pictures form one
    // set.
    WritePicture("SpriteAtlas/Loose/coin.png", 8, 8, engine::Color{1, 1, 0, 1});
    WritePicture("SpriteAtlas/Pack/set/set.png", 4, 4, engine::Color{0, 1, 0, 1});
    WritePicture("SpriteAtlas/Pack/set/zz/set.png", 2, 2, engine::Color{0, 0, 1, 1});  // same name, later path
    WritePicture("SpriteAtlas/Pack/set/other.png", 6, 6, engine::Color{0, 0, 1, 1});

    auto coin = TPAtlasManager::GetTexture("Loose", "coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Width(), 8);

    auto set = TPAtlasManager::GetTexture("Pack", "set");
    ASSERT_NE(set, nullptr);
    // set/set.png is 4 wide and sorts before set/zz/set.png, which is 2 wide, so the width tells
    // which was kept.
    EXPECT_EQ(set->Width(), 4) << "of two pictures with one name the first in path order wins";
    auto pack = TPAtlasManager::LoadTexture("SpriteAtlas/Pack/set");
    ASSERT_NE(pack, nullptr);
    // Three pictures lie under the folder but two share the name "set", so the set has two
    // entries.
    EXPECT_EQ(pack->size(), 2u);
    EXPECT_EQ(TPAtlasManager::LoadTexture("SpriteAtlas/Pack/set"), pack) << "cached";

    EXPECT_EQ(TPAtlasManager::GetTexture("Nowhere", "x"), nullptr);
    EXPECT_EQ(Count(LogSeverity::Error, "can't load find atlas SpriteAtlas/Nowhere/x"), 1);
    // Unlike a missing atlas, a failed texture set is not remembered.
    EXPECT_FALSE(TPAtlasManager::IsTextureSetCached("SpriteAtlas/Nowhere/x"));
}

TEST_F(AtlasCaches, UnloadingATextureSetEmptiesIt) {
    WritePicture("SpriteAtlas/Drop/one/one.png", 4, 4, engine::Color{1, 0, 1, 1});
    WritePicture("SpriteAtlas/Drop/two.png", 4, 4, engine::Color{1, 0, 1, 1});
    auto held = TPAtlasManager::LoadTexture("SpriteAtlas/Drop/one");
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->size(), 1u);
    TPAtlasManager::UnloadTexture("SpriteAtlas/Drop/one");
    // The set is shared with its holders and is emptied in place, so code that kept the pointer
    // loses its textures too.
    EXPECT_TRUE(held->empty());
    EXPECT_FALSE(TPAtlasManager::IsTextureSetCached("SpriteAtlas/Drop/one"));
    TPAtlasManager::UnloadTexture("SpriteAtlas/Drop/one");
    // The first unload removed the entry, so the second finds nothing and logs an error.
    EXPECT_EQ(Count(LogSeverity::Error, "can not find SpriteAtlas/Drop/one to be unload"), 1);

    auto two = TPAtlasManager::LoadTexture("SpriteAtlas/Drop/two");
    ASSERT_NE(two, nullptr);
    TPAtlasManager::UnloadAllTexture();
    EXPECT_TRUE(two->empty());
    EXPECT_FALSE(TPAtlasManager::IsTextureSetCached("SpriteAtlas/Drop/two"));
}

TEST_F(AtlasCaches, FolderListingStaysInsideTheContentFolder) {
    // The folder stands beside the content root and takes its name from it, so it is outside the
    // root.
    std::filesystem::path outside = root.parent_path() / (root.filename().string() + "_outside");
    std::filesystem::create_directories(outside);
    ASSERT_TRUE(engine::Image::Filled(2, 2, engine::Color{1, 1, 1, 1}).WritePng((outside / "x.png").string(), false));
    std::filesystem::create_directories(root / "SpriteAtlas");
    // The link itself lies inside the content folder, so its written path looks proper; it is the
    // target that leads out.
    std::filesystem::create_directory_symlink(outside, root / "SpriteAtlas" / "Link");
    EXPECT_TRUE(ResourceManager::LoadAllTextures("SpriteAtlas/Link").empty());
    EXPECT_TRUE(ResourceManager::LoadAllTextures("SpriteAtlas/../..").empty());
    // This folder is not under the root, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

// The built atlas, through the same path the screens take.
class BuiltAtlas : public restest::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        world.GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    }
};

TEST_F(BuiltAtlas, ScreensFindTheirSprites) {
    for (const char* name : GameAtlas::ALL_SPRITES) {
        auto sprite = TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, name);
        // Stops at the first missing sprite, because the next lines read through the pointer.
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(sprite->rect.width, 0) << name;
        EXPECT_NE(sprite->texture, nullptr) << name;
    }
    // The disabled frame and the buttons it stands in for stretch the same way.
    auto disabled = TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, "frm07");
    auto normal = TPAtlasManager::GetSprite(GameAtlas::MAIN_UI, "btn14");
    // The left border and the height must agree, so that exchanging one sprite for the other does
    // not change how the button is drawn out.
    EXPECT_EQ(disabled->border.x, normal->border.x);
    EXPECT_EQ(disabled->rect.Size().y, normal->rect.Size().y);
    EXPECT_EQ(Count(LogSeverity::Error), 0);
}

}  // namespace
