#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrap : uint8_t { Wrap, Overflow };
enum class VerticalWrap : uint8_t { Truncate, Overflow };

/// A line or block of UTF-8 text in the object's rectangle, drawn from the font's glyph atlas.
/// Changing the text only lays the glyphs out again: glyphs already in the atlas are never
/// rasterised twice, so a text that changes every frame costs no baking once its characters
/// have been seen.
///
/// Content: the graphic's fields and "text", "font" (a content path; default DejaVu Sans),
/// "fontSize" (em height in canvas units, default 14), "alignment" ("UpperLeft" … "LowerRight"),
/// "horizontalOverflow" ("Wrap", "Overflow"), "verticalOverflow" ("Overflow", "Truncate"),
/// "lineSpacing" (a factor of the font's line height, default 1), "outlineColor" and
/// "outlineWidth" (a rim of that colour around every glyph, in canvas units; none by default).
class UIText : public Graphic {
public:
    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// UTF-8; lines break at "\n" and, when wrapping, at spaces.
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text) { _text.assign(text.data(), text.size()); }
    /// Keeps room for a text of `bytes`, so that setting one up to that size allocates nothing.
    void ReserveText(std::size_t bytes) { _text.reserve(bytes); }
    /// The font in use (the default one when none was set; may be null if that is missing).
    const std::shared_ptr<Font>& GetFont() const;
    void SetFont(std::shared_ptr<Font> font) { _font = std::move(font); }
    /// The em height in canvas units.
    int GetFontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    /// Where the block of lines sits in the rectangle, and how each line is aligned.
    TextAnchor GetAlignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    /// Wrap: lines break to fit the width; Overflow: lines run on.
    HorizontalWrap GetHorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrap w) { _horizontalOverflow = w; }
    /// Truncate: lines that do not fit the height whole are left out; Overflow: all are drawn.
    VerticalWrap GetVerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrap w) { _verticalOverflow = w; }
    /// Factor of the font's line height between baselines.
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }

    /// A rim around every glyph, drawn under it; width in canvas units (0: none). Its alpha is
    /// scaled by the text's own, so a text that fades takes its rim with it.
    Color GetOutlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color c) { _outlineColor = c; }
    float GetOutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float w) { _outlineWidth = w; }

    /// The width of the widest line without wrapping, in canvas units.
    float GetPreferredWidth();
    /// The height of all lines when wrapped at `width` (no wrapping when width < 0).
    float GetPreferredHeight(float width = -1);
    /// Lines of the last layout (tests read where the text broke).
    int GetLineCount() const { return static_cast<int>(_lines.size()); }

    void Draw(const UIDrawContext& context) override;  ///< one quad per visible glyph (two with a rim)

private:
    struct Line {
        size_t begin, end;  // codepoint range
        float width;
    };
    struct GlyphQuad {
        float x0, y0, x1, y1;      // local rectangle
        int atlasX, atlasY, w, h;  // atlas pixels
    };
    struct LayoutKey {
        const Font* font = nullptr;
        int fontSize = 0;
        int pixelSize = 0;
        float width = 0, height = 0;
        TextAnchor alignment{};
        HorizontalWrap horizontal{};
        VerticalWrap vertical{};
        float lineSpacing = 0;
        float rim = 0;  // the outline's width, 0 without one
        uint32_t generation = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    void Decode();
    void BreakLines(Font& font, float maxWidth, bool wrap, std::vector<Line>& out);
    void Layout(Font& font, const LayoutKey& key);

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrap _horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap _verticalOverflow = VerticalWrap::Overflow;
    float _lineSpacing = 1;
    Color _outlineColor = Color(0, 0, 0, 0);
    float _outlineWidth = 0;

    // Layout cache: rebuilt when the text or anything in the key changes.
    std::string _layoutText;
    bool _layoutValid = false;
    LayoutKey _layoutKey;
    std::vector<uint32_t> _codepoints;
    std::vector<Line> _lines;
    std::vector<Line> _measureLines;
    std::vector<GlyphQuad> _quads;
    std::vector<GlyphQuad> _rimQuads;  // one per glyph picture, when there is a rim
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> NAMES[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};
template <>
struct EnumNames<HorizontalWrap> {
    static constexpr std::pair<const char*, HorizontalWrap> NAMES[] = {{"Wrap", HorizontalWrap::Wrap},
                                                                       {"Overflow", HorizontalWrap::Overflow}};
};
template <>
struct EnumNames<VerticalWrap> {
    static constexpr std::pair<const char*, VerticalWrap> NAMES[] = {{"Truncate", VerticalWrap::Truncate},
                                                                     {"Overflow", VerticalWrap::Overflow}};
};
template <>
struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};
template <>
struct FieldCodec<HorizontalWrap> : NamedEnumCodec<HorizontalWrap> {};
template <>
struct FieldCodec<VerticalWrap> : NamedEnumCodec<VerticalWrap> {};

}  // namespace engine
