/*
 * Checks what images and text turn into when drawn, by reading back the vertices, draw items and
 * clips of a UIDrawList instead of comparing pixels. A test builds a small hierarchy from JSON,
 * calls Draw() to refresh the fixture's shared list, then measures quads through QuadCount and
 * QuadAt. After changing a component, a test must draw again before it reads the list, or it would
 * measure the old geometry. Quads are found by their index, so the expected positions also pin
 * down the order in which they are emitted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "UIFixture.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// One drawn rectangle reduced to its bounds, so that tests need not know which corner each vertex
// holds.
struct Quad {
    Vec2 min, max;      // screen bounds
    Vec2 uvMin, uvMax;  // texture bounds
    // Packed colour with alpha in the top byte, taken from the quad's first vertex only.
    uint32_t color;
};

// Folds the four vertices from i * 4 on into their bounds. The bounds start inverted at ±1e9, so
// the first vertex replaces them. There is no range check: i must be below QuadCount, which is why
// tests assert the count first.
Quad QuadAt(const UIDrawList& list, size_t i) {
    Quad q{{1e9f, 1e9f}, {-1e9f, -1e9f}, {1e9f, 1e9f}, {-1e9f, -1e9f}, list.Vertices()[i * 4].color};
    for (size_t k = 0; k < 4; ++k) {
        const Vertex& v = list.Vertices()[i * 4 + k];
        q.min = {std::min(q.min.x, v.position.x), std::min(q.min.y, v.position.y)};
        q.max = {std::max(q.max.x, v.position.x), std::max(q.max.y, v.position.y)};
        q.uvMin = {std::min(q.uvMin.x, v.uv.x), std::min(q.uvMin.y, v.uv.y)};
        q.uvMax = {std::max(q.uvMax.x, v.uv.x), std::max(q.uvMax.y, v.uv.y)};
    }
    return q;
}

// Holds because every quad brings exactly four vertices of its own, shared with no neighbour.
size_t QuadCount(const UIDrawList& list) { return list.Vertices().size() / 4; }

// The texture is 64 px square, so a border of 10 should cut the picture at u = 10 / 64.
std::shared_ptr<Sprite> TestSprite(Vec4 border = {}) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture>(Image::Filled(64, 64, Color::White())), "test");
    sprite->border = border;
    return sprite;
}

class Graphics : public UIFixture {
protected:
    // An image 200 × 100 at the centre of the 750 × 1334 canvas: x 275..475, y 617..717.
    UIImage* CentredImage() {
        SceneObject* root = MakeScreen(R"([{"name": "Img", "transform": {"type": "UIRect", "sizeDelta": [200, 100]},
                                             "components": [{"type": "UIImage"}]}])");
        return At<UIImage>(root, "Img");
    }
};

// Takes one image through its types in turn. State carries over from step to step, so the order of
// the setters matters.
TEST_F(Graphics, ImageTypesShapeTheirQuads) {
    UIImage* image = CentredImage();
    image->SetSprite(TestSprite({10, 10, 10, 10}));

    // The sprite already has a border, yet the default type draws a single quad with the whole
    // texture: the border counts only once the type is Sliced.
    Draw();
    ASSERT_EQ(QuadCount(list), 1u);
    Quad q = QuadAt(list, 0);
    EXPECT_FLOAT_EQ(q.min.x, 275);
    EXPECT_FLOAT_EQ(q.max.y, 717);
    EXPECT_FLOAT_EQ(q.uvMax.x, 1);

    image->SetImageType(UIImage::Type::Filled);
    // A quarter of the 200 width is 50, so the right edge moves to 275 + 50 = 325, and u is cut by
    // the same share so that the picture is not squeezed.
    image->SetFillAmount(0.25f);
    Draw();
    q = QuadAt(list, 0);
    EXPECT_FLOAT_EQ(q.max.x, 325);
    EXPECT_FLOAT_EQ(q.uvMax.x, 0.25f);
    // With a vertical fill, origin 1 is the top: a quarter of the 100 height leaves 717 - 25 = 692
    // as the lower edge.
    image->SetFillOrigin(1);
    image->SetFillMethod(UIImage::FillMethod::Vertical);
    Draw();
    q = QuadAt(list, 0);
    EXPECT_FLOAT_EQ(q.min.y, 692);  // the top quarter
    EXPECT_FLOAT_EQ(q.uvMax.y, 0.25f);  // v grows downwards: the picture's top quarter
    image->SetFillAmount(0);
    EXPECT_EQ(QuadCount(Draw()), 0u);

    // The fill amount is still 0 here, so getting nine quads also shows that slicing ignores it.
    image->SetImageType(UIImage::Type::Sliced);
    Draw();
    ASSERT_EQ(QuadCount(list), 9u);
    EXPECT_FLOAT_EQ(QuadAt(list, 0).max.x, 285);     // bottom-left corner piece keeps its 10 px
    EXPECT_FLOAT_EQ(QuadAt(list, 0).uvMax.x, 10.0f / 64);
    // Pieces come in a 3 × 3 grid, so index 4 is the middle one; it spans 275 + 10 to 475 - 10.
    EXPECT_FLOAT_EQ(QuadAt(list, 4).min.x, 285);     // the centre stretches
    EXPECT_FLOAT_EQ(QuadAt(list, 4).max.x, 465);
    image->SetFillCenter(false);
    EXPECT_EQ(QuadCount(Draw()), 8u);
}

// Top is built first and Raised is listed before B, so plain creation or hierarchy order would
// fail the colour checks. The inactive object and the disabled image must add nothing, which
// leaves three quads.
TEST_F(Graphics, DrawOrderFollowsHierarchyAndCanvasSorting) {
    Build(R"({"name": "Top", "transform": {"type": "UIRect"}, "components": [{"type": "Canvas", "sortingOrder": 5}],
              "children": [{"name": "A", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage", "color": "#ff0000"}]}]})");
    Build(R"({"name": "Bottom", "transform": {"type": "UIRect"}, "components": [{"type": "Canvas", "sortingOrder": 1}],
        "children": [
          {"name": "Raised", "transform": {"type": "UIRect"},
           "components": [{"type": "Canvas", "overrideSorting": true, "sortingOrder": 50}, {"type": "UIImage", "color": "#0000ff"}]},
          {"name": "B", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage", "color": "#00ff00"}]},
          {"name": "Hidden", "active": false, "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}]},
          {"name": "Off", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage", "enabled": false}]}]})");
    Draw();
    ASSERT_EQ(QuadCount(list), 3u);
    EXPECT_EQ(QuadAt(list, 0).color, PackColor(Color::Hex(0x00ff00)));  // order 1
    EXPECT_EQ(QuadAt(list, 1).color, PackColor(Color::Hex(0xff0000)));  // order 5
    EXPECT_EQ(QuadAt(list, 2).color, PackColor(Color::Hex(0x0000ff)));  // raised to 50
}

// An image without a sprite has a null texture, while text uses its font's atlas. C has the same
// texture as A and B but cannot join them, because T is drawn in between and merging would change
// the order.
TEST_F(Graphics, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    SceneObject* root = MakeScreen(R"([
        {"name": "A", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}]},
        {"name": "B", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}]},
        {"name": "T", "transform": {"type": "UIRect", "sizeDelta": [300, 60]}, "components": [{"type": "UIText", "text": "ab"}]},
        {"name": "C", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage"}]}])");
    ASSERT_NE(At<UIText>(root, "T")->GetFont(), nullptr) << "DejaVu Sans is missing (scripts/install-deps)";
    Draw();
    ASSERT_EQ(list.Items().size(), 3u);
    // Six indices for each quad, so two quads make 12.
    EXPECT_EQ(list.Items()[0].indexCount, 12u);  // A and B together
    EXPECT_EQ(list.Items()[1].texture, At<UIText>(root, "T")->GetFont()->GetAtlas().get());
    EXPECT_EQ(list.Items()[1].indexCount, 12u);
    EXPECT_EQ(list.Items()[2].texture, nullptr);
}

TEST_F(Graphics, CanvasGroupsFadeTheirSubtree) {
    SceneObject* root = MakeScreen(R"([{"name": "G", "transform": {"type": "UIRect"},
        "components": [{"type": "CanvasGroup", "alpha": 0.5}],
        "children": [{"name": "Img", "transform": {"type": "UIRect"},
                      "components": [{"type": "UIImage", "color": [1, 1, 1, 0.8]}]}]}])");
    Draw();
    ASSERT_EQ(QuadCount(list), 1u);
    EXPECT_EQ(QuadAt(list, 0).color >> 24, 102u);  // 0.5 × 0.8 of 255
    // At zero alpha the quad is dropped altogether, not emitted as transparent.
    At<CanvasGroup>(root, "G")->SetAlpha(0);
    EXPECT_EQ(QuadCount(Draw()), 0u);
}

// Both images have a null texture, so only the change of clip splits them into two items.
TEST_F(Graphics, RectMaskClipsWhatIsBelowIt) {
    MakeScreen(R"([
        {"name": "View", "transform": {"type": "UIRect", "sizeDelta": [100, 100]}, "components": [{"type": "RectMask"}],
         "children": [{"name": "Wide", "transform": {"type": "UIRect", "sizeDelta": [400, 50]}, "components": [{"type": "UIImage"}]}]},
        {"name": "Outside", "transform": {"type": "UIRect"}, "components": [{"type": "UIImage", "color": "#ff0000"}]}])");
    Draw();
    ASSERT_EQ(list.Items().size(), 2u);
    // Must stop the test on failure: an item without a clip holds -1, which the cast below would
    // turn into a huge index.
    ASSERT_GE(list.Items()[0].clip, 0);
    const PixelRect& clip = list.Clips()[static_cast<size_t>(list.Items()[0].clip)];
    // The mask is 100 wide about the centre at 375, so it starts at 325 even though its child is
    // 400 wide.
    EXPECT_FLOAT_EQ(clip.x, 325);
    EXPECT_FLOAT_EQ(clip.width, 100);
    EXPECT_EQ(list.Items()[1].clip, -1);
}

class Texts : public UIFixture {
protected:
    // Pastes text into the JSON unescaped, so it must already be valid inside a JSON string. The
    // extra part lands inside the UIText object and has to start with a comma. A missing font is
    // reported with ADD_FAILURE because gtest's ASSERT macros cannot be used in a function that
    // returns a value; the test carries on afterwards.
    UIText* MakeText(const char* text, Vec2 size, const char* extra = "") {
        SceneObject* root = MakeScreen(std::string(R"([{"name": "T", "transform": {"type": "UIRect", "sizeDelta": [)") +
                                       std::to_string(size.x) + "," + std::to_string(size.y) +
                                       R"(]}, "components": [{"type": "UIText", "fontSize": 20, "text": ")" + text + "\"" +
                                       extra + "}]}]");
        UIText* t = At<UIText>(root, "T");
        if (!t->GetFont()) ADD_FAILURE() << "DejaVu Sans is missing (scripts/install-deps)";
        return t;
    }
    // Joins the bounds of every quad in the last drawn list, rims included. Call it after Draw();
    // with no quads the corners stay crossed over at ±1e9.
    Rect InkBounds() {
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (size_t i = 0; i < QuadCount(list); ++i) {
            Quad q = QuadAt(list, i);
            lo = {std::min(lo.x, q.min.x), std::min(lo.y, q.min.y)};
            hi = {std::max(hi.x, q.max.x), std::max(hi.y, q.max.y)};
        }
        return Rect::MinMax(lo, hi);
    }
};

TEST_F(Texts, ChangingTheTextLaysOutAgainWithoutBakingSeenGlyphs) {
    UIText* text = MakeText("Hello World", {400, 40});
    Draw();
    EXPECT_EQ(QuadCount(list), 10u);  // the space has no picture
    size_t baked = text->GetFont()->RasterisedCount();
    // Uses only letters already drawn, 5 + 5 + 4 of them, so the count of baked glyphs must stand
    // still. The later "Hello!" brings a single new one, the exclamation mark.
    text->SetText("World Hello lord");
    Draw();
    EXPECT_EQ(QuadCount(list), 14u);
    EXPECT_EQ(text->GetFont()->RasterisedCount(), baked);
    text->SetText("Hello!");
    Draw();
    EXPECT_EQ(text->GetFont()->RasterisedCount(), baked + 1);
}

TEST_F(Texts, AnOutlineRimsEveryGlyphUnderTheTextAndFadesWithIt) {
    UIText* text = MakeText("Hi", {300, 60}, R"(, "color": "#FFFFFF80", "outlineColor": "#102030", "outlineWidth": 3)");
    Draw();
    ASSERT_EQ(QuadCount(list), 4u) << "a rim picture for each glyph, then the glyphs";
    // Quads 0 and 1 are the rims of H and i, 2 and 3 their faces, so 0 and 2 belong to the same
    // letter.
    const uint32_t face = QuadAt(list, 3).color, rim = QuadAt(list, 0).color;
    EXPECT_EQ(QuadAt(list, 2).color, face) << "the text's own glyphs come last, over the rim";
    EXPECT_EQ(rim & 0xFFFFFFu, PackColor(Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f)) & 0xFFFFFFu);
    EXPECT_NEAR(static_cast<int>(rim >> 24), 0x80, 1) << "a half-faded text has a half-faded rim";
    const Quad rimH = QuadAt(list, 0), faceH = QuadAt(list, 2);
    EXPECT_GE(faceH.min.x - rimH.min.x, 3) << "the rim's picture reaches its width beyond the ink";
    EXPECT_GE(rimH.max.y - faceH.max.y, 3);
    EXPECT_EQ(list.Items().size(), 1u) << "rim and text are one draw";
    text->SetOutlineWidth(0);
    Draw();
    ASSERT_EQ(QuadCount(list), 2u) << "no rim without a width";
}

// The 300 × 100 box around (375, 667) covers x 225..525 and y 617..717; the expected edges come
// from that.
TEST_F(Texts, AlignmentPlacesTheInk) {
    UIText* text = MakeText("Gold", {300, 100}, R"(, "alignment": "MiddleCenter")");
    Draw();
    Rect ink = InkBounds();
    EXPECT_NEAR(ink.Center().x, 375, 2);
    EXPECT_NEAR(ink.Center().y, 667, 6);  // the ink sits a little off the line box's middle
    text->SetAlignment(TextAnchor::LowerRight);
    Draw();
    ink = InkBounds();
    EXPECT_NEAR(ink.XMax(), 525, 3);
    EXPECT_GE(ink.YMin(), 617 - 6);  // descender room below the baseline
    EXPECT_LT(ink.YMax(), 617 + 30);
}

TEST_F(Texts, WrapsAtWordsAndTruncatesLinesThatDoNotFit) {
    UIText* text = MakeText("one two three four five six", {90, 200});
    Draw();
    EXPECT_GT(text->GetLineCount(), 2);
    EXPECT_LE(InkBounds().width, 90.5f);
    text->SetHorizontalOverflow(HorizontalWrap::Overflow);
    Draw();
    EXPECT_EQ(text->GetLineCount(), 1);
    // Wrapping has to be back on before truncation is tried, otherwise there is one line anyway
    // and nothing to cut. Two lines would need about 46.6, more than the 35 given.
    text->SetHorizontalOverflow(HorizontalWrap::Wrap);
    text->SetVerticalOverflow(VerticalWrap::Truncate);
    text->GetRect()->SetSizeDelta({90, 35});  // room for one line of 23.3
    Draw();
    EXPECT_EQ(text->GetLineCount(), 1);
}

TEST_F(Texts, DecodesUtf8AndReplacesMalformedBytes) {
    UIText* text = MakeText("\\u00e9\\u20ac", {200, 40});
    Draw();
    EXPECT_EQ(QuadCount(list), 2u);
    // The literal is split because "\xffb" would be read as one hex escape. The byte 0xff never
    // occurs in UTF-8, and it must still draw a quad between a and b.
    text->SetText(std::string("a\xff") + "b");
    Draw();
    EXPECT_EQ(QuadCount(list), 3u);
}

TEST_F(Texts, MetricsDoNotDependOnTheScreenScale) {
    UIText* text = MakeText("Siegeworks 1234", {600, 40});
    float width = text->GetPreferredWidth();
    Draw();
    float inkAtOne = InkBounds().width;
    // Twice 750 × 1334, so the canvas scale becomes 2: the preferred width stays in canvas units
    // while the ink on screen doubles.
    engine::Screen::SetSize(1500, 2668);
    Step();
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), width);
    Draw();
    EXPECT_NEAR(InkBounds().width, inkAtOne * 2, 3);  // drawn from glyphs baked at twice the size
}

TEST_F(Texts, ContentSizeFitterFollowsTheText) {
    // The extra part closes the UIText object and opens a second component, whose closing brace
    // MakeText supplies.
    UIText* text = MakeText("12", {10, 10}, R"(}, {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
                                                 "verticalFit": "PreferredSize")");
    float lineHeight = text->GetFont()->LineHeight(20);
    EXPECT_NEAR(text->GetRect()->GetSize().x, text->GetPreferredWidth(), 1e-3f);
    EXPECT_NEAR(text->GetRect()->GetSize().y, lineHeight, 1e-3f);
    text->SetText("12345678");
    Draw();
    EXPECT_NEAR(text->GetRect()->GetSize().x, text->GetPreferredWidth(), 1e-3f);
    // The check above compares two values that could both be stale; this one proves that the box
    // really grew from its 10 units.
    EXPECT_GT(text->GetRect()->GetSize().x, 60);
}

}  // namespace
