/*
 * Draws layered shapes into a buffer of float samples and turns it into an 8-bit picture. A shape
 * is a function giving the signed distance to its edge, and a paint is a function giving the
 * colour at a point. Fill, FillClipped and Shadow all end in Layer, which blends a shape over what
 * is already there, so calls must run from back to front. Resolve then averages each pixel's
 * samples and leaves the buffer as it was.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace atlas {

// Bits above the lowest 24 are ignored. 0xFF8000 gives red 1, green 128 / 255 = 0.502 and blue 0.
Color Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float amount) {
    Color target = amount > 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return Mix(c, target, std::abs(amount));
}

Color WithAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

namespace {

// Needs at least one stop, in ascending order of `at`. Outside their range the nearest end's
// colour holds.
Color Sample(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            // Two stops at one position make a hard edge, since a larger t passes on to the next
            // pair. The floor bounds the division for stops a hair apart.
            float span = std::max(stops[i].at - stops[i - 1].at, 1e-6f);
            float k = (t - stops[i - 1].at) / span;
            k = k * k * (3 - 2 * k);  // smooth between stops: no visible bands at the joints
            return Mix(stops[i - 1].color, stops[i].color, k);
        }
    }
    return stops.back().color;
}

// The edges may run downwards, which Layer uses: from 2 to -2, a distance of 2 gives 0, 0 gives
// 0.5 and -2 gives 1. They must differ.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Paint Solid(Color c) {
    return [=](Vec2) { return c; };
}

Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    Vec2 axis = to - from;
    // Projecting on the axis and dividing by its squared length gives 0 at `from` and 1 at `to`.
    // If the two coincide, the floor avoids a division by zero and the first stop's colour fills
    // everything.
    float len2 = std::max(axis.Dot(axis), 1e-6f);
    return [=](Vec2 p) { return Sample(stops, std::clamp((p - from).Dot(axis) / len2, 0.0f, 1.0f)); };
}

Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    return [=](Vec2 p) { return Sample(stops, std::clamp((p - centre).Length() / radius, 0.0f, 1.0f)); };
}

Paint Turn(Paint paint, Vec2 pivot, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return [=](Vec2 p) {
        Vec2 d = p - pivot;
        // Turns the point back by the angle and asks the unturned paint there. After a quarter
        // turn, offset (0, 1) reads the colour at (1, 0).
        return paint(Vec2{pivot.x + d.x * c + d.y * s, pivot.y - d.x * s + d.y * c});
    };
}

Canvas::Canvas(int width, int height, int samples)
    : _width(width), _height(height), _samples(samples),
      _data(static_cast<size_t>(width) * height * samples * samples * 4, 0.0f) {}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float softness, float opacity) {
    Layer(shape, nullptr, paint, softness, opacity);
}

void Canvas::FillClipped(const Sdf& shape, const Sdf& clip, const Paint& paint, float softness, float opacity) {
    Layer(shape, &clip, paint, softness, opacity);
}

// The blur becomes the softness of the edge, centred on the moved outline. Draw it before the
// shape itself, or it will lie on top.
void Canvas::Shadow(const Sdf& shape, Vec2 offset, float blur, Color color) {
    Fill(Shift(shape, offset), Solid(color), blur);
}

void Canvas::Layer(const Sdf& shape, const Sdf* clip, const Paint& paint, float softness, float opacity) {
    const int n = _samples;
    const float step = 1.0f / static_cast<float>(n);
    // A sample's edge ramp is one sample wide; averaging 16 of them gives the pixel its coverage.
    auto coverage = [&](float d, float soft) {
        // With 4 samples a side the step is 0.25, so coverage falls from 1 at d = -0.125 to 0 at d
        // = 0.125.
        if (soft <= step) return std::clamp(0.5f - d / step, 0.0f, 1.0f);
        return Smooth(soft * 0.5f, -soft * 0.5f, d);
    };
    // The shapes are (close to) distance fields, so one look at the pixel centre tells whether
    // the whole pixel is clear of the edge; only edge pixels pay for every sample.
    const float reach = 1.5f;
    // The ramp extends half its width to each side of the edge. A pixel's corner is about 0.71
    // from its centre, so a reach of 1.5 leaves room for distances that are only roughly right.
    const float halfSoft = std::max(softness, step) * 0.5f;
    for (int py = 0; py < _height; ++py) {
        for (int px = 0; px < _width; ++px) {
            Vec2 centre{static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f};
            float d0 = shape(centre);
            if (d0 > halfSoft + reach) continue;
            float c0 = 1.0f;
            bool clipInside = true;
            if (clip) {
                float dc = (*clip)(centre);
                if (dc > reach) continue;
                clipInside = dc < -reach;
            }
            bool shapeInside = d0 < -halfSoft - reach;
            bool uniform = shapeInside && clipInside;
            // A pixel wholly inside takes one colour, from its centre, for all its samples.
            Color flat = uniform ? paint(centre) : Color{};
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    Vec2 p{static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * step,
                           static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * step};
                    float cov = c0;
                    Color col = flat;
                    if (!uniform) {
                        cov = shapeInside ? 1.0f : coverage(shape(p), softness);
                        // The two coverages multiply, so a sample half inside both gets a quarter.
                        if (clip && !clipInside) cov *= coverage((*clip)(p), 0.0f);
                        if (cov <= 0.0f) continue;
                        col = paint(p);
                    }
                    float a = std::clamp(col.a * cov * opacity, 0.0f, 1.0f);
                    if (a <= 0.0f) continue;
                    // Sample rows are _width * n long. With n = 4 and width 10, sample (3, 0) of
                    // pixel (2, 1) is number 4 * 40 + 11 = 171, at index 684. Resolve must use the
                    // same layout.
                    size_t i = ((static_cast<size_t>(py) * n + sy) * _width * n + static_cast<size_t>(px) * n + sx) * 4;
                    float keep = 1.0f - a;
                    // The new colour is multiplied by its alpha here, while the stored one already
                    // carries its own.
                    _data[i + 0] = col.r * a + _data[i + 0] * keep;
                    _data[i + 1] = col.g * a + _data[i + 1] * keep;
                    _data[i + 2] = col.b * a + _data[i + 2] * keep;
                    _data[i + 3] = a + _data[i + 3] * keep;
                }
            }
        }
    }
}

Bitmap Canvas::Resolve() const {
    Bitmap out;
    out.width = _width;
    out.height = _height;
    out.pixels.resize(static_cast<size_t>(_width) * _height * 4);
    const int n = _samples;
    const float inv = 1.0f / static_cast<float>(n * n);
    for (int py = 0; py < _height; ++py) {
        for (int px = 0; px < _width; ++px) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    size_t i = ((static_cast<size_t>(py) * n + sy) * _width * n + static_cast<size_t>(px) * n + sx) * 4;
                    for (int c = 0; c < 4; ++c) sum[c] += _data[i + c];
                }
            float a = sum[3] * inv;
            uint8_t* dst = out.At(px, py);
            for (int c = 0; c < 3; ++c) {
                // Dividing by alpha after averaging keeps edges from darkening: 8 opaque red
                // samples of 16 average to red 0.5 and alpha 0.5, stored as 255 and 128. Pixels
                // with almost no alpha become black instead of dividing by zero.
                float straight = a > 1e-5f ? sum[c] * inv / a : 0.0f;
                dst[c] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
            }
            dst[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace atlas
