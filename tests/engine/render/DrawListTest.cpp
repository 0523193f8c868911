/*
 * Checks what the drawing code builds in memory, without opening a window. The draw list tests
 * pass in particles or a line and read back the vertices and depths. The UI tests do the same with
 * rectangles, triangles and clips, where a quad counts as four vertices and six indices. The asset
 * tests write small files to a temporary folder, point a world's resources at it and load by a
 * path without extension, after registering the render components in the global registry.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Expects both particles in one geometry entry, sorted by distance from the view. Blended
// particles depend on this order, because a near one has to be laid over what is already behind
// it.
TEST(DrawListTest, AlphaParticlesFaceTheViewFarthestFirst) {
    ViewPoint view;  // at the origin looking along +z
    DrawList list(view);
    Material alpha("Particles/Alpha");
    Particle near{{0, 0, 2}, 1.0f, 0, Color::White()};
    Particle far{{0, 0, 9}, 1.0f, 0, Color::White()};
    // The near particle goes in first, so the list has to reorder them for the test to pass.
    Particle particles[] = {near, far};
    list.AddParticles(alpha, particles, 2);
    ASSERT_EQ(list.Geometry().size(), 1u);
    // Two particles of four corners each.
    ASSERT_EQ(list.Vertices().size(), 8u);
    EXPECT_FLOAT_EQ(list.Vertices()[0].position.z, 9.0f) << "the far particle is drawn first";
    // A square of edge 1 across the view: corners half a unit right/up of the centre.
    EXPECT_FLOAT_EQ(list.Vertices()[2].position.x - list.Vertices()[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(list.Vertices()[2].position.y - list.Vertices()[0].position.y, 1.0f);
    // The entry's depth is the mean of its particles: (2 + 9) / 2 = 5.5.
    EXPECT_FLOAT_EQ(list.Geometry()[0].depth, 5.5f);
}

// A particle with zero alpha must leave no trace in either the vertices or the depth used to place
// the system among other geometry.
TEST(DrawListTest, ClearParticlesAreLeftOut) {
    DrawList list(ViewPoint{});  // at the origin looking along +z
    Material additive("Particles/Additive");
    const Particle particles[] = {{{1, 2, 5}, 2.0f, 0, Color::White()}, {{0, 0, 9}, 2.0f, 0, Color(1, 1, 1, 0)}};
    list.AddParticles(additive, particles, 2);
    ASSERT_EQ(list.Geometry().size(), 1u);
    EXPECT_EQ(list.Vertices().size(), 4u) << "the clear particle adds nothing";
    // Counting the clear particle at 9 would give (5 + 9) / 2 = 7 instead of 5.
    EXPECT_FLOAT_EQ(list.Geometry()[0].depth, 5.0f) << "nor does it count for the system's depth";

    // Starts from the second array element, the clear one, so no visible particle remains and no
    // empty geometry entry may be left behind.
    DrawList none(ViewPoint{});
    none.AddParticles(additive, particles + 1, 1);
    EXPECT_TRUE(none.Empty()) << "a system of clear particles draws nothing";
}

// A two-point line becomes a ribbon of four vertices: 0 and 1 lie across its start, 2 and 3 across
// its end. The distance within a pair is therefore the width there, 0.2 growing to 0.6.
TEST(DrawListTest, LineRibbonCarriesWidthColourAndTextureOffset) {
    DrawList list(ViewPoint{});
    Material line("Line");
    Vec3 points[] = {{-1, 0, 5}, {1, 0, 5}};
    list.AddLine(line, points, 2, 0.2f, 0.6f, Color(1, 0, 0, 1), Color(0, 0, 1, 1), LineTextureMode::Tile, {1, 1},
                 {0.25f, 0});
    ASSERT_EQ(list.Vertices().size(), 4u);
    const auto& v = list.Vertices();
    EXPECT_NEAR(Vec3::Distance(v[0].position, v[1].position), 0.2f, 1e-5f);
    EXPECT_NEAR(Vec3::Distance(v[2].position, v[3].position), 0.6f, 1e-5f);
    EXPECT_EQ(v[0].color, PackColor(Color(1, 0, 0, 1)));
    EXPECT_EQ(v[3].color, PackColor(Color(0, 0, 1, 1)));
    EXPECT_FLOAT_EQ(v[0].uv.x, 0.25f) << "the sheet offset moves the texture along the line";
    // The points are 2 units apart, so u runs from the offset 0.25 to 0.25 + 2 = 2.25.
    EXPECT_FLOAT_EQ(v[2].uv.x, 2.25f) << "tiling repeats once per world unit";
}

// Untextured rectangles can share a draw with an atlas by sampling one texel of it that is solid
// white. A new item starts only when the texture, material or clip really differs.
TEST(UIDrawListTest, PlainQuadsJoinAnAtlasBatchThroughItsSolidTexel) {
    Texture atlas(Image::Filled(4, 4, Color::White()));
    atlas.SetSolidTexel({0.9f, 0.9f});
    Texture other(Image::Filled(2, 2, Color::White()));
    Material gray("UI/Gray");
    UIDrawList ui;
    ui.AddRect({0, 0, 10, 10}, Color::White());                     // plain panel
    ui.AddRect({2, 2, 4, 4}, Color::White(), &atlas);                // glyph on it
    ui.AddRect({0, 20, 10, 10}, Color::White());                    // next panel
    ui.AddRect({0, 40, 10, 10}, Color::White(), &other);             // a sprite of another texture
    ui.AddRect({0, 60, 10, 10}, Color::White(), &other, {0, 0}, {1, 1}, &gray);  // greyed
    ui.PushClip({0, 0, 5, 5});
    ui.AddRect({0, 0, 10, 10}, Color::White(), &other, {0, 0}, {1, 1}, &gray);  // clipped
    ui.PopClip();
    // The first three rectangles make one item. The other texture, then the grey material, then
    // the clip each start another, which makes four.
    ASSERT_EQ(ui.Items().size(), 4u);
    EXPECT_EQ(ui.Items()[0].texture, &atlas);
    // Three quads of six indices.
    EXPECT_EQ(ui.Items()[0].indexCount, 18u) << "panel, glyph and panel in one draw";
    // This vertex belongs to the panel added before any texture was known, so its coordinates must
    // end up at the solid texel once the atlas joins the batch.
    EXPECT_EQ(ui.Vertices()[0].uv, (Vec2{0.9f, 0.9f}));
    EXPECT_EQ(ui.Items()[1].texture, &other);
    EXPECT_EQ(ui.Items()[2].material, &gray);
    EXPECT_EQ(ui.Items()[3].clip, 0);
}

// Leaves out geometry that is fully clear or wholly outside the clip. The rule must stay strict
// about what counts as clear, since dropping something faintly visible would change the picture.
TEST(UIDrawListTest, ItemsThatChangeNoPixelAreLeftOut) {
    UIDrawList ui;
    ui.AddRect({0, 0, 540, 960}, Color(0, 0, 0, 0));  // a clear full-screen blocker
    ui.PushClip({0, 0, 100, 100});
    // The clip spans x from 0 to 100 and this rectangle starts at 100, so they share an edge but
    // no area.
    ui.AddRect({100, 0, 20, 20}, Color::White());      // beside the clip, touching its edge
    ui.AddRect({0, 120, 20, 20}, Color::White());      // above it
    ui.AddRect({90, 90, 20, 20}, Color::White());      // partly inside: kept
    ui.PopClip();
    Vertex clear[3] = {};
    // White with zero alpha: the colour channels alone must not make a triangle count as visible.
    for (Vertex& v : clear) v.color = PackColor(Color(1, 1, 1, 0));
    const uint32_t triangle[3] = {0, 1, 2};
    ui.AddTriangles(clear, 3, triangle, 3);
    clear[1].color = PackColor(Color(1, 1, 1, 0.5f));  // one visible corner shows a gradient
    ui.AddTriangles(clear, 3, triangle, 3);
    Material overlay("UI/GuideMask");
    // The material's colour counts too, so opaque white vertices still vanish when it has zero
    // alpha. The triangles added below with a half-visible corner are dropped for the same reason.
    overlay.SetMainColor(Color(0, 0, 0, 0));  // white quads under a clear material
    ui.AddRect({0, 0, 540, 960}, Color::White(), nullptr, {0, 0}, {1, 1}, &overlay);
    ui.AddTriangles(clear, 3, triangle, 3, nullptr, &overlay);
    // What remains is the partly clipped rectangle and the triangle with one visible corner.
    ASSERT_EQ(ui.Items().size(), 2u);
    EXPECT_EQ(ui.Items()[0].indexCount, 6u);
    EXPECT_EQ(ui.Items()[0].clip, 0);
    EXPECT_EQ(ui.Items()[1].indexCount, 3u);
    // Four vertices of the rectangle and three of the triangle: dropped shapes leave no unused
    // vertices behind.
    EXPECT_EQ(ui.Vertices().size(), 7u);
}

// Which quads hide everything drawn before them on a 540 x 960 screen.
struct CoverCase {
    const char* what;
    PixelRect rect;
    Color color;
    // With clipped set, the clip pushed is as large as the screen itself, so it is the presence of
    // a clip that is tested and not its size.
    bool textured, clipped, covers;
};

class UIDrawListCover : public ::testing::TestWithParam<CoverCase> {};

// Puts the candidate rectangle between two small pictures and asks the list whether it hides what
// came before. The picture drawn afterwards must not undo the cover.
TEST_P(UIDrawListCover, OnlyAPlainOpaqueRectangleOverTheWholeAreaCovers) {
    const CoverCase& c = GetParam();
    Texture picture(Image::Filled(2, 2, Color::White()));
    UIDrawList ui;
    ui.SetCoverArea(540, 960);
    ui.AddRect({10, 10, 50, 50}, Color::White(), &picture);  // something under it
    if (c.clipped) ui.PushClip({0, 0, 540, 960});
    ui.AddRect(c.rect, c.color, c.textured ? &picture : nullptr);
    if (c.clipped) ui.PopClip();
    ui.AddRect({20, 20, 10, 10}, Color::White(), &picture);  // something over it
    EXPECT_EQ(ui.Covered(), c.covers) << c.what;
    // The one quad beneath takes six indices, so drawing may start at index 6. Without a cover it
    // starts at 0 and nothing is skipped.
    EXPECT_EQ(ui.CoverStart(), c.covers ? 6u : 0u) << c.what;
    if (c.covers) {
        EXPECT_EQ(ui.CoverColor(), PackColor(c.color)) << c.what;
    }
}

// A cover may overhang the area: from -10, a size of 600 x 1000 reaches 590 x 990. Missing a
// single row, or an alpha of 0.98, is enough to fail, because what lies beneath would show.
INSTANTIATE_TEST_SUITE_P(Quads, UIDrawListCover, ::testing::Values(
    CoverCase{"exactly the area", {0, 0, 540, 960}, Color(0.1f, 0.2f, 0.3f, 1), false, false, true},
    CoverCase{"past its edges", {-10, -10, 600, 1000}, Color::White(), false, false, true},
    CoverCase{"a row short", {0, 1, 540, 959}, Color::White(), false, false, false},
    CoverCase{"almost opaque", {0, 0, 540, 960}, Color(0, 0, 0, 0.98f), false, false, false},
    CoverCase{"a picture, which may be see-through", {0, 0, 540, 960}, Color::White(), true, false, false},
    CoverCase{"under a clip", {0, 0, 540, 960}, Color::White(), false, true, false}));

// Covers are tracked only for rectangles added after an area is set: the first one here has the
// right size but comes too early.
TEST(UIDrawListTest, NoCoverAreaTracksNoCover) {
    UIDrawList ui;
    ui.AddRect({0, 0, 540, 960}, Color::White());
    EXPECT_FALSE(ui.Covered());
    ui.SetCoverArea(540, 960);
    ui.AddRect({0, 0, 540, 960}, Color::White());
    EXPECT_TRUE(ui.Covered());
    ui.Clear();
    EXPECT_FALSE(ui.Covered()) << "a new frame starts uncovered";
    EXPECT_EQ(ui.CoverStart(), 0u);
}

// The low versions must be able to stand in for the full ones: same bounds, unit normals for
// lighting, and at most half as many indices.
TEST(MeshTest, LowPrimitivesKeepTheShapeAndSizeWithFewerTriangles) {
    const std::pair<const char*, const char*> pairs[] = {{"LowSphere", "Sphere"}, {"LowCylinder", "Cylinder"}};
    for (auto [lowName, fullName] : pairs) {
        PrimitiveType lowType{}, fullType{};
        ASSERT_TRUE(Mesh::ParsePrimitive(lowName, lowType)) << lowName;
        ASSERT_TRUE(Mesh::ParsePrimitive(fullName, fullType)) << fullName;
        const Mesh& low = *Mesh::Primitive(lowType);
        const Mesh& full = *Mesh::Primitive(fullType);
        EXPECT_EQ(low.name, lowName);
        EXPECT_LE(low.indices.size() * 2, full.indices.size()) << lowName << " is meant to be cheap";
        EXPECT_LT(Vec3::Distance(low.GetBoundsMin(), full.GetBoundsMin()), 1e-5f) << lowName;
        EXPECT_LT(Vec3::Distance(low.GetBoundsMax(), full.GetBoundsMax()), 1e-5f) << lowName;
        for (const Vertex& v : low.vertices) EXPECT_NEAR(v.normal.Length(), 1.0f, 1e-4f) << lowName;
    }
}

// Reads one valid material and one with a misspelt field, which must fail loudly instead of being
// ignored.
TEST(MaterialAssetTest, LoadsNamedValuesAndRejectsUnknownFields) {
    RegisterRenderComponents(engine::ComponentRegistry::Global());
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("siegeworks-material-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Shader");
    std::ofstream(dir / "Shader" / "Gray.mat") << R"({"shader": "UI/Gray", "floats": {"_Factor1": 4, "_Factor2": 0.3},
        "colors": {"_Color": "#ff8000"}, "textureOffset": [0.5, 0]})";
    std::ofstream(dir / "Shader" / "Bad.mat") << R"({"shader": "Lit", "colour": "#ffffff"})";
    World world;
    world.GetResources().SetRoot(dir);
    auto* gray = world.GetResources().Load<MaterialAsset>("Shader/Gray");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->material->GetShader(), "UI/Gray");
    EXPECT_FLOAT_EQ(gray->material->GetFloat("_Factor1"), 4.0f);
    EXPECT_FLOAT_EQ(gray->material->GetFloat("_Factor2"), 0.3f);
    EXPECT_EQ(gray->material->GetMainColor(), Color::Hex(0xff8000));
    EXPECT_EQ(gray->material->GetMainTextureOffset(), (Vec2{0.5f, 0}));
    EXPECT_EQ(gray->material->blend, BlendMode::Alpha) << "UI shaders blend";
    // Copying must duplicate the stored values, or changing one object's material would change the
    // loaded asset for all its users.
    Material copy = *gray->material;
    copy.SetFloat("_Factor1", 5);
    EXPECT_FLOAT_EQ(gray->material->GetFloat("_Factor1"), 4.0f) << "a copy changes alone";
    // Catches the error by hand so that its message can be checked: it has to name both the wrong
    // field and the asset, so that an author can find the mistake.
    try {
        world.GetResources().Load<MaterialAsset>("Shader/Bad");
        ADD_FAILURE() << "an unknown field must be a content error";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("colour"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Shader/Bad"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

// Saves the same picture as PNG and as pixel file, then loads it once with the pixel file whole
// and once with it cut short. Both loads must give identical pixels.
TEST(TextureAssetTest, APixelFileLoadsAsItsPictureAndAPartialOneFallsBackToThePicture) {
    RegisterRenderComponents(engine::ComponentRegistry::Global());
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("siegeworks-pixels-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Texture");
    Image picture = Image::Filled(3, 2, Color(0.2f, 0.4f, 0.6f, 0.8f));
    // One odd pixel in a corner reveals a mirrored or transposed read, which a picture of a single
    // colour would hide.
    picture.SetPixel(2, 1, Color(1, 0, 0, 1));
    ASSERT_TRUE(picture.WritePng((dir / "Texture" / "Both.png").string(), false));
    ASSERT_TRUE(picture.WritePixelFile((dir / "Texture" / "Both.pixels").string()));
    ASSERT_TRUE(picture.WritePng((dir / "Texture" / "Cut.png").string(), false));
    ASSERT_TRUE(picture.WritePixelFile((dir / "Texture" / "Cut.pixels").string()));
    // Too short for the whole 3 x 2 picture, so the loader has to turn to the PNG of the same
    // name.
    std::filesystem::resize_file(dir / "Texture" / "Cut.pixels", 20);
    World world;
    world.GetResources().SetRoot(dir);
    for (const char* path : {"Texture/Both", "Texture/Cut"}) {
        auto* asset = world.GetResources().Load<TextureAsset>(path);
        ASSERT_NE(asset, nullptr) << path;
        const Image& loaded = asset->texture->GetImage();
        EXPECT_EQ(loaded.width, 3) << path;
        EXPECT_EQ(loaded.height, 2) << path;
        EXPECT_EQ(loaded.pixels, picture.pixels) << path;
    }
    EXPECT_TRUE(Image::FromPixelFile("SWPIXEL1\x01\0\0\0\x01\0\0\0", "short").Empty()) << "no pixel after the header";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
