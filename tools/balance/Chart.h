#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {
class Font;
}

namespace balance {

/// A small software canvas for plots: filled rectangles, anti-aliased lines and text in the
/// game's font, drawn straight into an RGBA picture. Coordinates are pixels, y grows downwards.
class Chart {
public:
    enum class Align { Left, Centre, Right };

    Chart(int width, int height, engine::Color background);

    void FillRect(float x0, float y0, float x1, float y1, engine::Color color);
    /// A segment `width` pixels thick with round ends; the edge is anti-aliased.
    void Line(engine::Vec2 a, engine::Vec2 b, float width, engine::Color color);
    void Polyline(const std::vector<engine::Vec2>& points, float width, engine::Color color);
    /// One line of text with its baseline at `baselineY`; `x` is its left edge, centre or right edge.
    void Text(std::string_view text, float x, float baselineY, int pixelSize, engine::Color color,
              Align align = Align::Left);
    /// The same text turned a quarter to the left (reading upwards), centred on `centreY`, its
    /// baseline at `baselineX`.
    void TextUp(std::string_view text, float baselineX, float centreY, int pixelSize, engine::Color color);
    float TextWidth(std::string_view text, int pixelSize) const;

    const engine::Image& GetImage() const { return _image; }

private:
    void Blend(int x, int y, engine::Color color, float coverage);
    template <class Put>
    void Glyphs(std::string_view text, int pixelSize, Put put);

    engine::Image _image;
    std::shared_ptr<engine::Font> _font;
};

}  // namespace balance
