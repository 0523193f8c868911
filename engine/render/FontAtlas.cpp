/*
 * Turns a font into one texture plus a sorted glyph table, then turns text into textured
 * rectangles. Load reads the bytes and hands them to FromMemory, which packs the glyphs, converts
 * the metrics to pixels and builds the texture. Layout and MeasureWidth decode UTF-8 and walk a
 * pen through the same table, and Draw sends Layout's quads to a UI list.
 */
#include "engine/render/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int SOLID_ROWS = 4;

// Decodes one UTF-8 sequence; malformed bytes come out as U+FFFD one byte at a time.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b = byte(i++);
    if (b < 0x80) return b;
    // The lead byte tells how many bytes follow; 0x80 to 0xbf can only continue a sequence, so it
    // is rejected as a start.
    int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > text.size()) return 0xfffd;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1f, leaving 3; then
    // (3 << 6) | 0x29 gives U+00E9.
    uint32_t cp = b & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        uint8_t c = byte(i);
        // The offending byte is not consumed, so the next call reads it as a possible start.
        if ((c & 0xc0) != 0x80) return 0xfffd;
        cp = (cp << 6) | (c & 0x3f);
        ++i;
    }
    return cp;
}

}  // namespace

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& ttfPath, float pixelHeight, int atlasSize) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        EngineLog::Warning("[Font] cannot open " + ttfPath);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(bytes), pixelHeight, atlasSize);
}

std::unique_ptr<FontAtlas> FontAtlas::FromMemory(std::vector<uint8_t> ttf, float pixelHeight, int atlasSize) {
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        EngineLog::Warning("[Font] not a TrueType font");
        return nullptr;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(atlasSize) * atlasSize);
    stbtt_pack_context pack;
    // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the
    // texture is filtered.
    if (!stbtt_PackBegin(&pack, coverage.data(), atlasSize, atlasSize, 0, 1, nullptr)) return nullptr;
    stbtt_PackSetOversampling(&pack, 1, 1);
    constexpr int FIRST_A = 32, COUNT_A = 95, FIRST_B = 160, COUNT_B = 96;
    std::vector<stbtt_packedchar> chars(COUNT_A + COUNT_B);
    stbtt_pack_range ranges[2] = {};
    ranges[0] = {pixelHeight, FIRST_A, nullptr, COUNT_A, chars.data(), 0, 0};
    ranges[1] = {pixelHeight, FIRST_B, nullptr, COUNT_B, chars.data() + COUNT_A, 0, 0};
    int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    // Not fatal: the atlas is still built with the glyphs that fitted.
    if (!packed) EngineLog::Warning("[Font] atlas too small: some glyphs are missing");

    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->_pixelHeight = pixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->_ascent = ascent * scale;
    atlas->_descent = descent * scale;
    atlas->_lineGap = gap * scale;
    auto invX = 1.0f / static_cast<float>(atlasSize);
    // The texture is taller than the packed area, so v must be divided by the full height, solid
    // rows included.
    auto invY = 1.0f / static_cast<float>(atlasSize + SOLID_ROWS);
    for (int i = 0; i < COUNT_A + COUNT_B; ++i) {
        const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
        // Indices 0 to 94 map to 32 to 126 and 95 to 190 map to 160 to 255. This rising order is
        // what Find's binary search relies on.
        uint32_t cp = static_cast<uint32_t>(i < COUNT_A ? FIRST_A + i : FIRST_B + (i - COUNT_A));
        atlas->_glyphs.push_back({cp, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance,
                                  {c.x0 * invX, c.y0 * invY}, {c.x1 * invX, c.y1 * invY}});
    }
    if (const Glyph* space = atlas->Find(' ')) atlas->_spaceAdvance = space->advance;

    // Below the glyphs, a few rows of solid white: plain UI quads draw from there, in the same
    // batch as the text.
    Image image = Image::Filled(atlasSize, atlasSize + SOLID_ROWS, Color::White());
    // Both buffers have the same row width, so index p names the same pixel in each. The extra
    // rows lie past the end of coverage and stay opaque.
    for (size_t p = 0; p < coverage.size(); ++p) {
        image.pixels[p * 4] = image.pixels[p * 4 + 1] = image.pixels[p * 4 + 2] = 255;
        image.pixels[p * 4 + 3] = coverage[p];
    }
    atlas->_texture = std::make_shared<Texture>(std::move(image));
    atlas->_texture->name = "font atlas";
    // Points at the middle of the white rows: for size 512 that is 514/516, two rows from the
    // glyph area, so filtering picks up only white.
    atlas->_texture->SetSolidTexel({0.5f, (atlasSize + SOLID_ROWS * 0.5f) / static_cast<float>(atlasSize + SOLID_ROWS)});
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = std::lower_bound(_glyphs.begin(), _glyphs.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    return it != _glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

void FontAtlas::Layout(std::string_view text, std::vector<GlyphQuad>& out, float scale) const {
    float pen = 0;
    // No increment here: NextCodepoint moves i by at least one byte, which also guarantees the
    // loop ends.
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodepoint(text, i);
        const Glyph* g = Find(cp);
        if (!g) {
            pen += _spaceAdvance * scale;
            continue;
        }
        // Glyphs without width add no quad but still advance the pen. Baked y points down, so it
        // is negated and swapped: y0 = -10 and y1 = 2 become a quad from -2 to 10.
        if (g->x1 > g->x0)
            out.push_back({pen + g->x0 * scale, -g->y1 * scale, pen + g->x1 * scale, -g->y0 * scale, g->uvMin, g->uvMax});
        pen += g->advance * scale;
    }
}

// Sums advances exactly as Layout does, so the result is the final pen position, not the edge of
// the last glyph's ink. Change both together.
float FontAtlas::MeasureWidth(std::string_view text, float scale) const {
    float pen = 0;
    for (size_t i = 0; i < text.size();) {
        const Glyph* g = Find(NextCodepoint(text, i));
        pen += (g ? g->advance : _spaceAdvance) * scale;
    }
    return pen;
}

void FontAtlas::Draw(UIDrawList& list, std::string_view text, Vec2 origin, Color color, float scale,
                     const Material* material) const {
    thread_local std::vector<GlyphQuad> quads;
    // The buffer is reused between calls on a thread, and Layout appends, so old quads must go
    // first.
    quads.clear();
    Layout(text, quads, scale);
    for (const GlyphQuad& q : quads) {
        list.AddRect({origin.x + q.x0, origin.y + q.y0, q.x1 - q.x0, q.y1 - q.y0}, color, _texture.get(), q.uvMin,
                     q.uvMax, material);
    }
}

}  // namespace engine
