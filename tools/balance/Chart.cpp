/*
 * Draws shapes and text by computing, for each pixel, how much of it is covered and mixing the
 * colour in by that amount. Rectangles, lines and glyphs all end in the same blending step, which
 * alone does the clipping, so callers may draw past the picture's edges. Text is laid out once
 * relative to a pen and a baseline, and the upright and turned variants differ only in how they
 * map those offsets to pixels. Later drawing covers earlier drawing, so call order is the layer
 * order.
 */
#include "Chart.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace balance {

using engine::Color;
using engine::Vec2;

Chart::Chart(int width, int height, Color background)
    : _image(engine::Image::Filled(width, height, background)), _font(engine::Font::Default()) {}

void Chart::Blend(int x, int y, Color color, float coverage) {
    // The shape loops do not clip, so this test is what keeps writes inside the pixel buffer.
    if (x < 0 || y < 0 || x >= _image.width || y >= _image.height) return;
    // Lines pass values below 0 and above 1, hence the clamp. Coverage multiplies the colour's own
    // alpha: half a pixel at alpha 0.35 mixes in 0.175.
    const float a = std::clamp(coverage, 0.0f, 1.0f) * color.a;
    if (a <= 0) return;
    uint8_t* p = &_image.pixels[(static_cast<size_t>(y) * _image.width + x) * 4];
    const float src[3] = {color.r, color.g, color.b};
    for (int k = 0; k < 3; ++k) {
        const float mixed = p[k] / 255.0f * (1 - a) + src[k] * a;
        p[k] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    p[3] = 255;
}

void Chart::FillRect(float x0, float y0, float x1, float y1, Color color) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
    const int iy0 = static_cast<int>(std::floor(y0)), iy1 = static_cast<int>(std::ceil(y1));
    for (int y = iy0; y < iy1; ++y) {
        // The part of this row inside the rectangle. From y0 = 2.25 to y1 = 4.5, rows 2, 3 and 4
        // get 0.75, 1 and 0.5; multiplied by the column's share this gives the covered area.
        const float cy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = ix0; x < ix1; ++x) {
            const float cx = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
            Blend(x, y, color, cx * cy);
        }
    }
}

void Chart::Line(Vec2 a, Vec2 b, float width, Color color) {
    const float half = width * 0.5f;
    // The box is widened by half the thickness plus a pixel, so the soft edge is not cut off.
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1));
    const Vec2 d = b - a;
    const float lengthSq = d.x * d.x + d.y * d.y;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distance from the pixel's centre to the segment; coverage falls off over one pixel.
            const Vec2 p(x + 0.5f - a.x, y + 0.5f - a.y);
            // Clamping t measures beyond the ends to the nearest end point, which makes the ends
            // round. Equal end points would divide by zero, so t stays 0 and a dot is drawn.
            const float t = lengthSq > 0 ? std::clamp((p.x * d.x + p.y * d.y) / lengthSq, 0.0f, 1.0f) : 0.0f;
            const float dx = p.x - d.x * t, dy = p.y - d.y * t;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // At width 2, coverage is full up to 0.5 pixels from the centre line and reaches zero
            // at 1.5.
            Blend(x, y, color, half + 0.5f - distance);
        }
    }
}

void Chart::Polyline(const std::vector<Vec2>& points, float width, Color color) {
    // Segments are blended one by one, so a translucent colour is applied twice where they meet.
    // Fewer than two points draw nothing.
    for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], width, color);
}

template <class Put>
void Chart::Glyphs(std::string_view text, int pixelSize, Put put) {
    if (!_font) return;
    float pen = 0;
    for (char ch : text) {
        // Each byte is one codepoint, so text can reach only codepoints up to 255. The cast keeps
        // bytes above 127 from turning negative first.
        const uint32_t codepoint = static_cast<unsigned char>(ch);
        const engine::Font::Glyph& glyph = _font->GetGlyph(codepoint, pixelSize);
        // Read the atlas after the glyph is placed: placing one may grow the atlas.
        const engine::Image& atlas = _font->GetAtlas()->GetImage();
        // The glyph is placed on a whole pixel while the pen keeps its fraction, so rounding
        // errors do not add up along the text.
        const float at = std::round(pen);
        for (int j = 0; j < glyph.height; ++j)
            for (int i = 0; i < glyph.width; ++i) {
                const uint8_t* texel = &atlas.pixels[(static_cast<size_t>(glyph.atlasY + j) * atlas.width + glyph.atlasX + i) * 4];
                if (texel[3]) put(at + glyph.offsetX + i, static_cast<float>(glyph.offsetY + j), texel[3] / 255.0f);
            }
        pen += _font->Advance(codepoint, static_cast<float>(pixelSize));
    }
}

// Sums the same advances that move the pen when drawing, so alignment agrees with the drawn text.
// Without a font the width is 0.
float Chart::TextWidth(std::string_view text, int pixelSize) const {
    if (!_font) return 0;
    float width = 0;
    for (char ch : text) width += _font->Advance(static_cast<unsigned char>(ch), static_cast<float>(pixelSize));
    return width;
}

void Chart::Text(std::string_view text, float x, float baselineY, int pixelSize, Color color, Align align) {
    const float width = TextWidth(text, pixelSize);
    const float left = std::round(align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width);
    const int top = static_cast<int>(std::round(baselineY));
    Glyphs(text, pixelSize, [&](float gx, float gy, float coverage) {
        Blend(static_cast<int>(left + gx), top + static_cast<int>(gy), color, coverage);
    });
}

void Chart::TextUp(std::string_view text, float baselineX, float centreY, int pixelSize, Color color) {
    // The text runs upwards, so it starts half its width below the centre: 80 pixels centred on
    // 200 run from 240 to 160.
    const int startY = static_cast<int>(std::round(centreY + TextWidth(text, pixelSize) / 2));
    const int baseX = static_cast<int>(std::round(baselineX));
    // Turned a quarter to the left: along the text is up the picture, below the baseline is right.
    Glyphs(text, pixelSize, [&](float gx, float gy, float coverage) {
        Blend(baseX + static_cast<int>(gy), startY - static_cast<int>(gx), color, coverage);
    });
}

}  // namespace balance
