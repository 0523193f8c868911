// Draws the application icon: a stone tower, its top knocked loose, on a sky tile with a gold
// coin in front. Shapes are measured in distances, so the edges come out smooth at any size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/Image.h"

namespace {

using engine::Color;

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Coverage of a shape whose signed distance (negative inside) at the pixel is `d` pixels.
float Cover(float d) { return Clamp01(0.5f - d); }

float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Pixel(float x, float y, float s) {
    // All lengths are for a 256-pixel icon, scaled by s.
    Color c{0, 0, 0, 0};
    auto over = [&](Color paint, float coverage) {
        if (coverage <= 0) return;
        const float a = paint.a * coverage;
        c = {paint.r * a + c.r * (1 - a), paint.g * a + c.g * (1 - a), paint.b * a + c.b * (1 - a), a + c.a * (1 - a)};
    };
    // The tile: a sky fading to a lawn.
    const float tile = Box(x, y, 128 * s, 128 * s, 120 * s, 120 * s, 36 * s);
    const Color sky = Mix(Color::Hex(0x6fb7ff), Color::Hex(0xbfe3ff), Clamp01(y / (256 * s)));
    over(y > 196 * s ? Color::Hex(0x5aa83c) : sky, Cover(tile));
    // The tower: stone blocks in rows, a battlement, the top block flying off.
    for (int row = 0; row < 6; ++row) {
        const float cy = (186 - row * 24) * s;
        const int blocks = 3;
        for (int b = 0; b < blocks; ++b) {
            const float cx = (96 + b * 32 + (row % 2 ? 8 : -8)) * s;
            if (cx < 80 * s || cx > 176 * s) continue;
            const float shade = (row * 7 + b * 13) % 5 * 0.03f;
            over(Color{0.62f - shade, 0.6f - shade, 0.58f - shade, 1}, Cover(Box(x, y, cx, cy, 14 * s, 10 * s, 3 * s)));
        }
    }
    const float tilt = 0.5f, px = 170 * s, py = 50 * s;
    const float rx = (x - px) * std::cos(tilt) + (y - py) * std::sin(tilt) + px;
    const float ry = -(x - px) * std::sin(tilt) + (y - py) * std::cos(tilt) + py;
    over(Color::Hex(0x8c8a86), Cover(Box(rx, ry, px, py, 16 * s, 11 * s, 3 * s)));
    // The coin.
    over(Color::Hex(0x8a5a00), Cover(Circle(x, y, 78 * s, 188 * s, 38 * s)));
    over(Color::Hex(0xffc531), Cover(Circle(x, y, 78 * s, 188 * s, 32 * s)));
    over(Color::Hex(0xffe89a), Cover(Circle(x, y, 70 * s, 178 * s, 10 * s)));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "icon_builder: size %s is outside 16..1024\n", argv[1]);
        return 2;
    }
    const float s = size / 256.0f;
    engine::Image image = engine::Image::Filled(size, size, {0, 0, 0, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.SetPixel(x, y, Pixel(x + 0.5f, y + 0.5f, s));
    if (!image.WritePng(argv[2], false)) {
        std::fprintf(stderr, "icon_builder: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
