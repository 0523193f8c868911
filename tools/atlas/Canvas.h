#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Sdf.h"

namespace atlas {

/// A colour with straight (not premultiplied) alpha, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

/// 0xRRGGBB with an alpha.
Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
/// Towards white (amount > 0) or black (amount < 0).
Color Shade(Color c, float amount);
Color WithAlpha(Color c, float alpha);

/// The colour of a shape at a point.
using Paint = std::function<Color(Vec2)>;

struct Stop {
    float at;  ///< 0..1 along the gradient
    Color color;
};

Paint Solid(Color c);
/// Colours along the line from `from` to `to`, constant across it.
Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
/// Colours by distance from `centre`, reaching the last stop at `radius`.
Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);
/// The paint turned by `radians` about `pivot`, to go with a shape turned by Rotate.
Paint Turn(Paint paint, Vec2 pivot, float radians);

/// An 8-bit RGBA picture, straight alpha, rows from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

/// A supersampled drawing surface: layers of signed-distance shapes composited "over" in
/// premultiplied float colour, resolved by averaging the samples of each pixel.
class Canvas {
public:
    /// `samples` per pixel side (4 gives 16 samples a pixel).
    Canvas(int width, int height, int samples = 4);

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Paints the shape; `softness` > 0 feathers its edge over that many pixels.
    void Fill(const Sdf& shape, const Paint& paint, float softness = 0.0f, float opacity = 1.0f);
    /// Paints the shape only where `clip` is (the clip's edge is crisp and anti-aliased).
    void FillClipped(const Sdf& shape, const Sdf& clip, const Paint& paint, float softness = 0.0f,
                     float opacity = 1.0f);
    /// A soft shadow of the shape, moved by `offset` and blurred over `blur` pixels.
    void Shadow(const Sdf& shape, Vec2 offset, float blur, Color color);

    /// The picture, straight alpha.
    Bitmap Resolve() const;

private:
    void Layer(const Sdf& shape, const Sdf* clip, const Paint& paint, float softness, float opacity);

    int _width, _height, _samples;
    std::vector<float> _data;  // premultiplied RGBA per sample
};

}  // namespace atlas
