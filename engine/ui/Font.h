#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

class Texture;

/// A TrueType font and its glyph atlas. Layout metrics come straight from the font's units (so
/// they do not depend on the screen); glyph pictures are rasterised once per pixel size, on
/// first use, into one shared atlas texture that grows as needed. Main thread only.
class Font {
public:
    /// One rasterised glyph: where it sits in the atlas and how it hangs from the pen position.
    struct Glyph {
        int atlasX = 0, atlasY = 0;   ///< top-left pixel in the atlas
        int width = 0, height = 0;    ///< pixels; 0 for blanks
        int offsetX = 0, offsetY = 0; ///< top-left relative to the pen on the baseline, y down
        int density = 1;              ///< atlas pixels per picture pixel, each way (rims: 2)
    };

    /// The font in a TrueType file; nullptr with a log line when it cannot be read.
    static std::shared_ptr<Font> FromFile(const std::string& path);
    /// The font in TrueType bytes; nullptr with a log line when they are not a font.
    static std::shared_ptr<Font> FromBytes(std::string bytes, std::string name);
    /// DejaVu Sans from the system's font folder; nullptr (logged once) when it is missing.
    static const std::shared_ptr<Font>& Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The file it came from (for log lines).
    const std::string& GetName() const { return _name; }
    /// Metrics at a font size (the em height in canvas units).
    float Ascent(float fontSize) const { return _ascent * _emScale * fontSize; }
    float Descent(float fontSize) const { return _descent * _emScale * fontSize; }  ///< negative
    float LineHeight(float fontSize) const { return (_ascent - _descent + _lineGap) * _emScale * fontSize; }
    float Advance(uint32_t codepoint, float fontSize) { return Metrics(codepoint).advance * _emScale * fontSize; }

    /// The glyph picture at that pixel size, rasterised into the atlas on first use.
    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    /// The glyph's rim at that pixel size: its picture stamped `rim` pixels away in the four
    /// directions and on the four diagonals, merged into one picture in the atlas (what the eight
    /// stamps blended over each other cover), placed like a glyph; its atlas rectangle is
    /// `density` times its size each way. Baked once per size and width.
    const Glyph& GetRimGlyph(uint32_t codepoint, int pixelSize, float rim);
    /// The atlas texture (white, with coverage in alpha).
    const std::shared_ptr<Texture>& GetAtlas() const { return _atlas; }
    /// The atlas size in pixels (the height grows).
    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    /// Changes whenever glyphs may have moved (the atlas grew or was emptied); texts lay out again.
    uint32_t GetGeneration() const { return _generation; }
    /// Glyph pictures rasterised so far (tests check that nothing is baked twice).
    size_t RasterisedCount() const { return _rasterised; }

private:
    Font() = default;
    struct CodepointMetrics {
        int glyphIndex = 0;
        float advance = 0;  // font units
    };
    const CodepointMetrics& Metrics(uint32_t codepoint);
    int PlaceGlyph(uint32_t codepoint, int pixelSize, int rim64 = 0);
    bool Rasterise(const CodepointMetrics& m, int pixelSize, Glyph& g);
    void Bake(Glyph& g, int rim64);
    struct SizeTable;
    SizeTable& SizeFor(int pixelSize);
    bool Reserve(int w, int h, int& x, int& y);
    void ClearAtlas();

    struct Shelf {
        int y, height, x;
    };
    struct SizeTable {
        int pixelSize;
        std::array<int32_t, 128> ascii;
    };

    std::string _name;
    std::string _bytes;
    struct Info;
    std::unique_ptr<Info> _info;
    float _emScale = 0;  // pixels per font unit at size 1
    int _ascent = 0, _descent = 0, _lineGap = 0;
    std::array<CodepointMetrics, 128> _asciiMetrics{};
    std::array<bool, 128> _asciiKnown{};
    std::unordered_map<uint32_t, CodepointMetrics> _otherMetrics;

    std::shared_ptr<Texture> _atlas;
    int _atlasWidth = 1024, _atlasHeight = 256;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
    std::vector<Glyph> _glyphs;
    std::vector<SizeTable> _sizes;
    std::unordered_map<uint64_t, int32_t> _otherGlyphs;  // (pixel size << 32 | codepoint) → glyph
    std::unordered_map<uint64_t, int32_t> _rimGlyphs;    // (pixel size, rim in 1/64 pixels, codepoint) → glyph
    std::vector<uint8_t> _scratch;
    std::vector<uint8_t> _rimScratch;
    uint32_t _generation = 1;
    size_t _rasterised = 0;
};

/// A font file from content ("Fonts/Title" → Fonts/Title.ttf).
class FontAsset final : public Asset {
public:
    std::shared_ptr<Font> font;
};

/// Registers the font loader (once per process).
void RegisterFontLoader();

/// A font field: the content path of a TrueType file, or null for the default font.
template <>
struct FieldCodec<std::shared_ptr<Font>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<Font>& out, LoadContext& ctx, std::string_view field);
    static void Copy(const std::shared_ptr<Font>& src, std::shared_ptr<Font>& dst, const CloneContext&) { dst = src; }
};

}  // namespace engine
