/*
 * Loads a TrueType font with stb_truetype and packs its glyph pictures into one shared atlas
 * texture. GetGlyph and GetRimGlyph look a picture up by size and codepoint and, on a miss, turn
 * to PlaceGlyph, which rasterises into _scratch, bakes a rim if wanted, reserves atlas room and
 * copies the texels in. The lookup tables hold indices into _glyphs, so ClearAtlas has to empty
 * them together. Growing or emptying the atlas bumps _generation, which tells holders of old
 * texture coordinates to lay out again.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <stb_truetype.h>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int MAX_ATLAS_HEIGHT = 4096;
constexpr int GLYPH_PADDING = 1;

}  // namespace

struct Font::Info {
    stbtt_fontinfo font;
};

// Defined here because destroying the unique_ptr needs the complete Info, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        EngineLog::Error("[Font] cannot read '" + path + "'");
        return nullptr;
    }
    return FromBytes(std::move(*bytes), path);
}

std::shared_ptr<Font> Font::FromBytes(std::string bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->_name = std::move(name);
    // The bytes reach their final place before stb_truetype sees them: its font info keeps a
    // pointer into them, so _bytes must not change while the Font lives.
    font->_bytes = std::move(bytes);
    font->_info = std::make_unique<Info>();
    const auto* data = reinterpret_cast<const unsigned char*>(font->_bytes.data());
    // A buffer too short for the four-byte tag gets -1 and takes the same error path as data that
    // stb_truetype rejects.
    int offset = font->_bytes.size() >= 4 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->_info->font, data, offset)) {
        EngineLog::Error("[Font] '" + font->_name + "' is not a TrueType font");
        return nullptr;
    }
    // Pixels per font unit at an em of one pixel. With 2048 units per em this is 1/2048, so an
    // advance of 1024 units at size 32 gives 16 pixels.
    font->_emScale = stbtt_ScaleForMappingEmToPixels(&font->_info->font, 1.0f);
    stbtt_GetFontVMetrics(&font->_info->font, &font->_ascent, &font->_descent, &font->_lineGap);
    font->_atlas = std::make_shared<Texture>(Image::Filled(font->_atlasWidth, font->_atlasHeight, Color::Clear()));
    font->_atlas->name = "glyphs of " + font->_name;
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // Loaded on the first call only; a failure stays nullptr and is not tried again.
    static const std::shared_ptr<Font> font = FromFile(DEFAULT_FONT_PATH);
    return font;
}

// Fills the entry on first request. References stay valid, since the ASCII array does not move and
// an unordered_map keeps its elements in place when it rehashes. A codepoint the font lacks gets
// glyph index 0, the missing-glyph picture.
const Font::CodepointMetrics& Font::Metrics(uint32_t codepoint) {
    CodepointMetrics* m;
    if (codepoint < 128) {
        m = &_asciiMetrics[codepoint];
        if (_asciiKnown[codepoint]) return *m;
        _asciiKnown[codepoint] = true;
    } else {
        auto [it, inserted] = _otherMetrics.try_emplace(codepoint);
        if (!inserted) return it->second;
        m = &it->second;
    }
    m->glyphIndex = stbtt_FindGlyphIndex(&_info->font, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_info->font, m->glyphIndex, &advance, &bearing);
    m->advance = static_cast<float>(advance);
    return *m;
}

// The reference lasts only until another size is added or ClearAtlas runs, so callers use it at
// once.
Font::SizeTable& Font::SizeFor(int pixelSize) {
    for (SizeTable& t : _sizes)
        if (t.pixelSize == pixelSize) return t;
    _sizes.push_back({pixelSize, {}});
    // -1 marks a glyph not placed yet, because 0 is a valid index.
    _sizes.back().ascii.fill(-1);
    return _sizes.back();
}

// The reference points into _glyphs and holds only until the next glyph is placed, which may
// reallocate or clear that vector.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (codepoint < 128) {
        int32_t known = SizeFor(pixelSize).ascii[codepoint];
        if (known >= 0) return _glyphs[static_cast<size_t>(known)];
        // Placing may empty the atlas and the tables with it: record the glyph afterwards.
        int32_t index = PlaceGlyph(codepoint, pixelSize);
        SizeFor(pixelSize).ascii[codepoint] = index;
        return _glyphs[static_cast<size_t>(index)];
    }
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = _otherGlyphs.find(key); it != _otherGlyphs.end()) return _glyphs[static_cast<size_t>(it->second)];
    int32_t index = PlaceGlyph(codepoint, pixelSize);
    _otherGlyphs[key] = index;
    return _glyphs[static_cast<size_t>(index)];
}

const Font::Glyph& Font::GetRimGlyph(uint32_t codepoint, int pixelSize, float rim) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The width is keyed in 1/64 pixels: 1.5 becomes 96. The lower bound of 1 matters because
    // PlaceGlyph takes 0 as "no rim"; the upper bound keeps the value within 18 bits.
    const int rim64 = std::clamp(static_cast<int>(std::lround(rim * 64.0f)), 1, (1 << 18) - 1);
    // Codepoints fill bits 0 to 20, the rim bits 21 to 38 and the size starts at bit 40, so the
    // parts cannot overlap.
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 40) | (static_cast<uint64_t>(rim64) << 21) | codepoint;
    if (auto it = _rimGlyphs.find(key); it != _rimGlyphs.end()) return _glyphs[static_cast<size_t>(it->second)];
    int32_t index = PlaceGlyph(codepoint, pixelSize, rim64);
    _rimGlyphs[key] = index;
    return _glyphs[static_cast<size_t>(index)];
}

// Leaves tightly packed coverage in _scratch. A box from (1, -20) to (13, 0) gives a 12 by 20
// picture at offset (1, -20). Returns false for a glyph without a picture, such as a space, and
// then leaves _scratch alone.
bool Font::Rasterise(const CodepointMetrics& m, int pixelSize, Glyph& g) {
    float scale = _emScale * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_info->font, m.glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.offsetX = x0;
    g.offsetY = y0;
    if (g.width <= 0 || g.height <= 0) return false;
    _scratch.assign(static_cast<size_t>(g.width * g.height), 0);
    stbtt_MakeGlyphBitmap(&_info->font, _scratch.data(), g.width, g.height, g.width, scale, scale, m.glyphIndex);
    return true;
}

// A rim is the glyph stamped in eight directions under the text. Eight blended copies of one
// colour leave what a single copy of coverage 1 - (1 - a1)...(1 - a8) leaves, so that coverage is
// worked out here once, texel by texel, with the copies' own filtering (bilinear, nothing outside
// the glyph's rectangle, clear around it as in the atlas). The picture grows by the rim on every
// side: a stamp, cut at its rectangle, reaches no further. The merged picture is filtered once
// where the stamps were filtered each: at twice the resolution, what that smooths at the rim's
// edge stays small.
void Font::Bake(Glyph& g, int rim64) {
    // Scaling by 0.7071 puts the diagonal stamps at the same distance w as the straight ones. For
    // rim64 = 96, w is 1.5, d about 1.06 and grow 2.
    const float w = static_cast<float>(rim64) / 64.0f, d = w * 0.7071f;
    const float offsets[8][2] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    const int grow = static_cast<int>(std::ceil(w));
    const int gw = g.width, gh = g.height;
    auto texel = [&](int x, int y) {
        return x < 0 || y < 0 || x >= gw || y >= gh ? 0.0f : static_cast<float>(_scratch[static_cast<size_t>(y * gw + x)]) / 255.0f;
    };
    // Coverage of the glyph's picture at a point in its pixels (0..width, 0..height).
    auto sample = [&](float u, float v) {
        if (u < 0 || v < 0 || u > static_cast<float>(gw) || v > static_cast<float>(gh)) return 0.0f;
        // Texel centres lie at half pixels, so the shift makes u = 0.5 read texel 0 alone.
        const float x = u - 0.5f, y = v - 0.5f;
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = x - fx, ty = y - fy;
        const float top = texel(ix, iy) * (1 - tx) + texel(ix + 1, iy) * tx;
        const float bottom = texel(ix, iy + 1) * (1 - tx) + texel(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    };
    constexpr int DENSITY = 2;
    // A 10 by 12 glyph with grow 2 becomes a 14 by 16 picture, stored as 28 by 32 texels.
    const int rw = (gw + 2 * grow) * DENSITY, rh = (gh + 2 * grow) * DENSITY;
    _rimScratch.assign(static_cast<size_t>(rw * rh), 0);
    for (int y = 0; y < rh; ++y)
        for (int x = 0; x < rw; ++x) {
            // Centre of the texel in glyph pixels: with grow 2, column 0 lies at 0.25 - 2 = -1.75.
            const float u = (static_cast<float>(x) + 0.5f) / DENSITY - static_cast<float>(grow);
            const float v = (static_cast<float>(y) + 0.5f) / DENSITY - static_cast<float>(grow);
            float clear = 1;
            // Two stamps of coverage 0.5 leave 0.25 clear, hence coverage 0.75, stored as 191.
            for (const auto& o : offsets) clear *= 1 - sample(u - o[0], v - o[1]);
            _rimScratch[static_cast<size_t>(y * rw + x)] = static_cast<uint8_t>(std::lround((1 - clear) * 255.0f));
        }
    // PlaceGlyph copies from _scratch, so the rim has to end up there; swapping also keeps both
    // buffers for reuse.
    _scratch.swap(_rimScratch);
    g.width = gw + 2 * grow;
    g.height = gh + 2 * grow;
    g.offsetX -= grow;
    g.offsetY -= grow;
    g.density = DENSITY;
}

int Font::PlaceGlyph(uint32_t codepoint, int pixelSize, int rim64) {
    Glyph g;
    if (Rasterise(Metrics(codepoint), pixelSize, g)) {
        if (rim64 > 0) Bake(g, rim64);
        const int aw = g.width * g.density, ah = g.height * g.density;
        int ax = 0, ay = 0;
        if (!Reserve(aw + GLYPH_PADDING, ah + GLYPH_PADDING, ax, ay)) {
            // Every size the game ever showed no longer fits: start over with the glyphs in use now.
            EngineLog::Warning("[Font] glyph atlas of '" + _name + "' is full; it is emptied and refilled");
            ClearAtlas();
            if (!Reserve(aw + GLYPH_PADDING, ah + GLYPH_PADDING, ax, ay)) {
                // A picture that does not fit even the emptied atlas is recorded as a blank, so
                // later lookups find an entry instead of rasterising again.
                g.width = g.height = 0;
                _glyphs.push_back(g);
                return static_cast<int>(_glyphs.size()) - 1;
            }
        }
        g.atlasX = ax;
        g.atlasY = ay;
        Image& image = _atlas->EditImage();
        for (int row = 0; row < ah; ++row) {
            // Four bytes per pixel, row by row: ax = 10, ay = 2 in a 1024-wide atlas starts at (2
            // * 1024 + 10) * 4 = 8232.
            uint8_t* dst = &image.pixels[(static_cast<size_t>(ay + row) * static_cast<size_t>(_atlasWidth) +
                                          static_cast<size_t>(ax)) * 4];
            const uint8_t* src = &_scratch[static_cast<size_t>(row * aw)];
            for (int col = 0; col < aw; ++col) {
                dst[col * 4 + 0] = 255;
                dst[col * 4 + 1] = 255;
                dst[col * 4 + 2] = 255;
                dst[col * 4 + 3] = src[col];
            }
        }
        ++_rasterised;
    } else {
        g.width = g.height = 0;
    }
    _glyphs.push_back(g);
    return static_cast<int>(_glyphs.size()) - 1;
}

// Packs pictures left to right on shelves, taking the first one tall and free enough; s.x is its
// next free column. A lower picture leaves the rows beneath it unused.
bool Font::Reserve(int w, int h, int& x, int& y) {
    // The atlas grows only in height, so a wider picture can never fit.
    if (w > _atlasWidth) return false;
    for (Shelf& s : _shelves) {
        if (s.height >= h && s.x + w <= _atlasWidth) {
            x = s.x;
            y = s.y;
            s.x += w;
            return true;
        }
    }
    // Repeats because one doubling may not be enough. With _nextShelfY = 250 and h = 20, 270
    // exceeds 256 and the height becomes 512.
    while (_nextShelfY + h > _atlasHeight) {
        if (_atlasHeight >= MAX_ATLAS_HEIGHT) return false;
        // Grow downwards: rows keep their pixel positions, only the texture coordinates change.
        Image grown = Image::Filled(_atlasWidth, _atlasHeight * 2, Color::Clear());
        const Image& old = _atlas->GetImage();
        // The width is unchanged, so one straight copy keeps every row in place.
        std::copy(old.pixels.begin(), old.pixels.end(), grown.pixels.begin());
        _atlasHeight *= 2;
        _atlas->SetImage(std::move(grown));
        ++_generation;
    }
    _shelves.push_back({_nextShelfY, h, w});
    x = 0;
    y = _nextShelfY;
    _nextShelfY += h;
    return true;
}

void Font::ClearAtlas() {
    _shelves.clear();
    _nextShelfY = 0;
    _glyphs.clear();
    _sizes.clear();
    _otherGlyphs.clear();
    _rimGlyphs.clear();
    Image& image = _atlas->EditImage();
    // Old texels must go, or they would show in the padding around new pictures. The atlas keeps
    // the height it has grown to.
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
    ++_generation;
}

void RegisterFontLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<FontAsset>({".ttf", ".otf"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto bytes = request.Read();
        if (!bytes) return nullptr;
        auto font = Font::FromBytes(std::move(*bytes), request.path);
        if (!font) return nullptr;
        auto asset = std::make_unique<FontAsset>();
        asset->font = std::move(font);
        return asset;
    });
}

void FieldCodec<std::shared_ptr<Font>>::Load(const nlohmann::json& j, std::shared_ptr<Font>& out, LoadContext& ctx,
                                              std::string_view field) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) detail::FieldFail(ctx, field, "expected the content path of a font");
    if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load fonts from");
    // Registering here lets a font field load without earlier setup; repeated calls return at
    // once.
    RegisterFontLoader();
    auto* asset = ctx.resources->Load<FontAsset>(j.get<std::string>());
    if (!asset) detail::FieldFail(ctx, field, "no font at '" + j.get<std::string>() + "'");
    // The field shares ownership, so the font stays alive independently of its asset.
    out = asset->font;
}

}  // namespace engine
