#pragma once
#include <cmath>
#include <functional>
#include <vector>

namespace atlas {

/// A point or offset in sprite pixels; y grows downwards like the image rows.
struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    float Dot(Vec2 o) const { return x * o.x + y * o.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// A signed distance in sprite pixels: negative inside the shape, positive outside.
using Sdf = std::function<float(Vec2)>;

constexpr float PI = 3.14159265358979f;

/// A disc.
Sdf Circle(Vec2 centre, float radius);
/// An axis-aligned rectangle with rounded corners; `half` is half its size.
Sdf RoundBox(Vec2 centre, Vec2 half, float cornerRadius);
/// A rectangle between two corners with rounded corners (the common way to lay out panels).
Sdf RoundRect(float left, float top, float right, float bottom, float cornerRadius);
/// A segment thickened to `radius`.
Sdf Capsule(Vec2 a, Vec2 b, float radius);
/// A segment whose thickness goes from `ra` at a to `rb` at b (fingers, fuses).
Sdf TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb);
/// A closed polygon (either winding).
Sdf Polygon(std::vector<Vec2> points);
/// An ellipse; the distance is exact on the axes and close enough elsewhere for shading.
Sdf Ellipse(Vec2 centre, float rx, float ry);
/// A star with `points` tips, the first pointing up.
Sdf Star(Vec2 centre, float outer, float inner, int points, float rotation = 0);
/// A cog: a disc of `radius` with `teeth` rounded teeth reaching out to `tipRadius`.
Sdf Gear(Vec2 centre, float radius, float tipRadius, int teeth, float toothHalfWidth);
/// Capsules along a quadratic curve, thickness tapering from ra to rb.
Sdf Curve(Vec2 a, Vec2 control, Vec2 b, float ra, float rb, int segments = 24);

Sdf Union(Sdf a, Sdf b);
/// Union that blends the joint over `k` pixels, for organic shapes.
Sdf SmoothUnion(Sdf a, Sdf b, float k);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf minus);
/// Grows (positive) or shrinks (negative) the shape by `amount` pixels.
Sdf Grow(Sdf a, float amount);
/// A band of half-width `halfWidth` centred on the shape's edge.
Sdf Ring(Sdf a, float halfWidth);
/// The shape moved by `offset`.
Sdf Shift(Sdf a, Vec2 offset);
/// The shape turned by `radians` (clockwise on screen) about `pivot`.
Sdf Rotate(Sdf a, Vec2 pivot, float radians);
/// Everything outside the shape.
Sdf Invert(Sdf a);

}  // namespace atlas
