#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace engine {

/// A TrueType font baked at one pixel size into a glyph atlas (white glyphs, coverage in alpha),
/// with the metrics to lay out and draw text as glyph quads.
class FontAtlas {
public:
    /// Bakes the printable ASCII range and Latin-1 letters; nullptr with a log line on failure.
    static std::unique_ptr<FontAtlas> Load(const std::string& ttfPath, float pixelHeight, int atlasSize = 512);
    static std::unique_ptr<FontAtlas> FromMemory(std::vector<uint8_t> ttf, float pixelHeight, int atlasSize = 512);

    /// One laid-out glyph: its quad in pixels relative to the pen's start on the baseline, and
    /// its place in the atlas (top-left and bottom-right texture coordinates).
    struct GlyphQuad {
        float x0, y0, x1, y1;  ///< y grows upwards
        Vec2 uvMin, uvMax;
    };

    /// Lays out one line of UTF-8 text; unknown characters take the advance of a space.
    void Layout(std::string_view text, std::vector<GlyphQuad>& out, float scale = 1.0f) const;
    /// Width of one line in pixels.
    float MeasureWidth(std::string_view text, float scale = 1.0f) const;
    /// Draws one line with its baseline starting at `origin` (pixels, bottom-left origin).
    void Draw(UIDrawList& list, std::string_view text, Vec2 origin, Color color, float scale = 1.0f,
              const Material* material = nullptr) const;

    float PixelHeight() const { return _pixelHeight; }
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }   ///< negative: below the baseline
    float LineGap() const { return _lineGap; }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

private:
    struct Glyph {
        uint32_t codepoint;
        float x0, y0, x1, y1;  // offsets from the pen, y down as baked
        float advance;
        Vec2 uvMin, uvMax;
    };
    const Glyph* Find(uint32_t codepoint) const;

    std::vector<Glyph> _glyphs;  // sorted by code point
    std::shared_ptr<Texture> _texture;
    float _pixelHeight = 0, _ascent = 0, _descent = 0, _lineGap = 0, _spaceAdvance = 0;
};

}  // namespace engine
