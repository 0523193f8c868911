/*
 * Turns a UTF-8 string into textured quads, one per visible glyph, and hands them to the frame's
 * UI draw list. The string is decoded to code points, broken into lines, placed in the object's
 * rectangle and kept as quads in local canvas units. Draw lays out again only when its key or the
 * text differs from the last layout, then transforms the cached quads to the screen each time.
 * Measuring shares the decoder and line breaker but keeps its lines apart from the drawn ones.
 */
#include "engine/ui/UIText.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderAssets.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

constexpr uint32_t REPLACEMENT = 0xFFFD;

// UTF-8 to code points; a malformed sequence becomes one replacement character.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's top bits give the number of continuation bytes; 0 here means the byte
        // cannot start a sequence. For E2 82 AC, extra is 2 and the lead leaves 2, then 2 << 6 | 2
        // = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
        size_t extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        uint32_t cp = c & (0x3Fu >> extra);
        bool ok = extra > 0 && i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok) {
            out.push_back(REPLACEMENT);
            // Only one byte is passed over, so an ASCII letter after a cut-off lead byte still
            // decodes.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

}  // namespace

void UIText::Register(ComponentRegistry& registry) {
    // The "font" field names a content path, so its loader is registered along with the type.
    RegisterFontLoader();
    registry.Add<UIText>("UIText")
        .Inherit<Graphic>()
        .Field("text", &UIText::_text)
        .Field("font", &UIText::_font)
        .Field("fontSize", &UIText::_fontSize)
        .Field("alignment", &UIText::_alignment)
        .Field("horizontalOverflow", &UIText::_horizontalOverflow)
        .Field("verticalOverflow", &UIText::_verticalOverflow)
        .Field("lineSpacing", &UIText::_lineSpacing)
        .Field("outlineColor", &UIText::_outlineColor)
        .Field("outlineWidth", &UIText::_outlineWidth);
}

// The default font is looked up on each call and never stored in _font, so an unset font stays
// unset.
const std::shared_ptr<Font>& UIText::GetFont() const { return _font ? _font : Font::Default(); }

namespace {
// The room a text's buffers get at their first use: a label, a price or a gold figure that
// changes every frame and grows by a digit now and then never reallocates.
constexpr std::size_t SHORT_TEXT = 24;
}  // namespace

// Measuring and layout share _codepoints, so each decodes afresh before breaking lines, whose
// ranges index into it.
void UIText::Decode() {
    if (_codepoints.capacity() < SHORT_TEXT) _codepoints.reserve(SHORT_TEXT);
    DecodeUtf8(_text, _codepoints);
}

// Greedy breaking in one pass that remembers the last space of the current line. With advances of
// 10 and a maxWidth of 45, "ab cd" overflows at 'd' (40 + 10): the line {0, 2, 20} is closed at
// the space and 'c' carries over a width of 40 - (20 + 10) = 10.
void UIText::BreakLines(Font& font, float maxWidth, bool wrap, std::vector<Line>& out) {
    out.clear();
    const float size = static_cast<float>(_fontSize);
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0, spaceAdvance = 0;
    for (size_t i = 0; i < _codepoints.size(); ++i) {
        uint32_t cp = _codepoints[i];
        if (cp == '\n') {
            out.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float advance = font.Advance(cp, size);
        // A line's first character is accepted even if it is too wide; otherwise an empty line
        // would precede it. The small slack keeps rounding from wrapping text that fits exactly.
        if (wrap && i > lineStart && width + advance > maxWidth + 1e-3f) {
            if (cp == ' ') {
                // The space that overflows ends the line and is not drawn.
                out.push_back({lineStart, i, width});
                lineStart = i + 1;
                width = 0;
                lastSpace = SIZE_MAX;
                continue;
            }
            if (lastSpace != SIZE_MAX) {
                out.push_back({lineStart, lastSpace, widthAtSpace});
                width -= widthAtSpace + spaceAdvance;
                lineStart = lastSpace + 1;
            } else {
                // One word wider than the line: break it between characters.
                out.push_back({lineStart, i, width});
                lineStart = i;
                width = 0;
            }
            // The remembered space belongs to the line just closed. The character at i still has
            // to be added to the new line, so this path runs on instead of continuing.
            lastSpace = SIZE_MAX;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
            spaceAdvance = advance;
        }
        width += advance;
    }
    // The last line is always closed here, so an empty text counts as one line and a trailing
    // newline adds an empty one.
    out.push_back({lineStart, _codepoints.size(), width});
}

float UIText::GetPreferredWidth() {
    const std::shared_ptr<Font>& font = GetFont();
    if (!font) return 0;
    Decode();
    // Without wrapping the width limit of 0 is ignored. _measureLines leaves the lines of the last
    // layout, which GetLineCount reports, untouched.
    BreakLines(*font, 0, false, _measureLines);
    float widest = 0;
    for (const Line& line : _measureLines) widest = std::max(widest, line.width);
    return widest;
}

float UIText::GetPreferredHeight(float width) {
    const std::shared_ptr<Font>& font = GetFont();
    if (!font) return 0;
    Decode();
    bool wrap = width >= 0 && _horizontalOverflow == HorizontalWrap::Wrap;
    BreakLines(*font, width, wrap, _measureLines);
    return static_cast<float>(_measureLines.size()) * font->LineHeight(static_cast<float>(_fontSize)) * _lineSpacing;
}

// Needs a rectangle, a positive font size and a pixelSize of at least 1, all ensured by Draw.
// Fills _lines, _quads and _rimQuads from scratch, so it can be run twice in a row.
void UIText::Layout(Font& font, const LayoutKey& key) {
    Decode();
    Rect r = GetRect()->GetRect();
    BreakLines(font, r.width, _horizontalOverflow == HorizontalWrap::Wrap, _lines);
    const float size = static_cast<float>(_fontSize);
    const float lineHeight = font.LineHeight(size) * _lineSpacing;
    size_t shown = _lines.size();
    // A height of 50 with lines of 20 shows floor(2.5) = 2 lines. The test for a positive line
    // height also avoids dividing by zero.
    if (_verticalOverflow == VerticalWrap::Truncate && lineHeight > 0) {
        auto fit = static_cast<size_t>(std::floor((r.height + 1e-3f) / lineHeight));
        shown = std::min(shown, fit);
    }
    _lines.resize(shown);
    const float total = static_cast<float>(shown) * lineHeight;
    // Relies on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, so row
    // 2 and column 1.
    int row = static_cast<int>(_alignment) / 3, column = static_cast<int>(_alignment) % 3;
    // Y grows upwards, so the block hangs down from top. Centred, a block of 40 in a height of 100
    // starts 30 below the upper edge.
    float top = row == 0 ? r.YMax() : row == 1 ? r.YMax() - (r.height - total) * 0.5f : r.YMin() + total;
    // Glyph pictures are in screen pixels at the rasterised size; bring them back to canvas units.
    const float unitsPerPixel = size / static_cast<float>(key.pixelSize);
    _quads.clear();
    _rimQuads.clear();
    if (_quads.capacity() < SHORT_TEXT) _quads.reserve(SHORT_TEXT);
    // The rim's width in the glyphs' pixels, where its pictures are baked.
    const float rimPixels = key.rim / unitsPerPixel;
    float baseline = top - font.Ascent(size);
    for (const Line& line : _lines) {
        float pen = column == 0 ? r.XMin() : column == 1 ? r.XMin() + (r.width - line.width) * 0.5f : r.XMax() - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            uint32_t cp = _codepoints[i];
            const Font::Glyph& g = font.GetGlyph(cp, key.pixelSize);
            if (g.width > 0 && g.height > 0) {
                // A glyph's picture (or its rim's, baked at `density` atlas pixels a glyph pixel)
                // placed at the pen, in canvas units.
                auto placed = [&](const Font::Glyph& p, int density) {
                    GlyphQuad q;
                    q.x0 = pen + static_cast<float>(p.offsetX) * unitsPerPixel;
                    q.y1 = baseline - static_cast<float>(p.offsetY) * unitsPerPixel;
                    q.x1 = q.x0 + static_cast<float>(p.width) * unitsPerPixel;
                    q.y0 = q.y1 - static_cast<float>(p.height) * unitsPerPixel;
                    q.atlasX = p.atlasX;
                    q.atlasY = p.atlasY;
                    // Density enlarges only the atlas area, not the quad: a rim 10 glyph pixels
                    // wide at density 2 reads 20 atlas pixels.
                    q.w = p.width * density;
                    q.h = p.height * density;
                    return q;
                };
                _quads.push_back(placed(g, 1));
                if (key.rim > 0) {
                    const Font::Glyph& rim = font.GetRimGlyph(cp, key.pixelSize, rimPixels);
                    _rimQuads.push_back(placed(rim, rim.density));
                }
            }
            // Glyphs without a picture, such as spaces, add no quad but still move the pen.
            pen += font.Advance(cp, size);
        }
        baseline -= lineHeight;
    }
}

// Nothing marks the layout dirty when a property changes; comparing the key and the text here
// finds it. Whatever affects glyph placement must therefore be in LayoutKey. Colours stay out, as
// they are applied to the cached quads.
void UIText::Draw(const UIDrawContext& context) {
    const UIRect* rect = GetRect();
    const std::shared_ptr<Font>& fontRef = GetFont();
    if (!rect || !fontRef || _fontSize <= 0) return;
    Font& font = *fontRef;
    LayoutKey key;
    key.font = &font;
    key.fontSize = _fontSize;
    // Glyphs are rasterised at their on-screen size, so a change of canvas scale leads to a new
    // layout: size 14 at scale 1.5 asks for 21 pixels.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * context.pixelScale)));
    key.width = rect->GetRect().width;
    key.height = rect->GetRect().height;
    key.alignment = _alignment;
    key.horizontal = _horizontalOverflow;
    key.vertical = _verticalOverflow;
    key.lineSpacing = _lineSpacing;
    // A fully transparent outline counts as none, which saves baking and drawing its pictures.
    key.rim = _outlineWidth > 0 && _outlineColor.a > 0 ? _outlineWidth : 0;
    key.generation = font.GetGeneration();
    if (!_layoutValid || !(key == _layoutKey) || _text != _layoutText) {
        Layout(font, key);
        // New glyphs may have grown or emptied the atlas while laying out; then once more.
        if (font.GetGeneration() != key.generation) {
            // Quads placed before the change may hold outdated atlas positions. The generation is
            // taken before the second pass, so if that pass changes it again, the next Draw sees a
            // different key and lays out once more.
            key.generation = font.GetGeneration();
            Layout(font, key);
        }
        _layoutKey = key;
        _layoutText = _text;
        _layoutValid = true;
    }
    Color color = DrawColor(context.alpha);
    if (color.a <= 0 || _quads.empty()) return;
    const Texture* atlas = font.GetAtlas().get();
    // Read after the layout, which may have changed the atlas size; quads keep atlas pixels and
    // become texture coordinates only here.
    const float iw = 1.0f / static_cast<float>(font.AtlasWidth());
    const float ih = 1.0f / static_cast<float>(font.AtlasHeight());
    const Mat4& m = context.toScreen;
    auto drawGlyphs = [&](const std::vector<GlyphQuad>& quads, Color c) {
        for (const GlyphQuad& q : quads) {
            Vec3 p0 = m.MultiplyPoint3x4({q.x0, q.y0, 0}), p1 = m.MultiplyPoint3x4({q.x1, q.y0, 0});
            Vec3 p2 = m.MultiplyPoint3x4({q.x1, q.y1, 0}), p3 = m.MultiplyPoint3x4({q.x0, q.y1, 0});
            const Vec2 corners[4] = {{p0.x, p0.y}, {p1.x, p1.y}, {p2.x, p2.y}, {p3.x, p3.y}};
            float u0 = static_cast<float>(q.atlasX) * iw, u1 = static_cast<float>(q.atlasX + q.w) * iw;
            float vTop = static_cast<float>(q.atlasY) * ih, vBottom = static_cast<float>(q.atlasY + q.h) * ih;
            // Matches the corner order: lower left, lower right, upper right, upper left. Atlas
            // rows count downwards while canvas y grows upwards, so the lower corners take the
            // larger v.
            const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
            context.list->AddQuad(corners, uvs, c, atlas, _material.get());
        }
    };
    if (!_rimQuads.empty()) {
        // The rim is one baked picture per glyph under the text (the font merges the glyph
        // stamped in eight directions), in the text's batch: each rim pixel is shaded once, not
        // eight times. A fading text fades its rim by the same factor.
        Color rim = _outlineColor;
        rim.a *= color.a;
        // All rims go in before any glyph, so a rim cannot cover a neighbouring letter.
        drawGlyphs(_rimQuads, rim);
    }
    drawGlyphs(_quads, color);
}

}  // namespace engine
