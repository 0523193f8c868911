#pragma once
#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned rectangle: the corner with the smallest coordinates, and the size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    /// The rectangle spanning two corners given in any order.
    static Rect MinMax(Vec2 a, Vec2 b) {
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside; works for negative sizes too.
    bool Contains(Vec2 p) const {
        float x0 = std::min(x, x + width), x1 = std::max(x, x + width);
        float y0 = std::min(y, y + height), y1 = std::max(y, y + height);
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
