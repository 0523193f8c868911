#pragma once
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace BaseFramework {

namespace detail {
/// The angle in degrees between two vectors given by their dot product and squared lengths;
/// 0 when either has no length.
float UnsignedAngle(double dot, double sqrA, double sqrB);
}  // namespace detail

/// Operations on 2-vectors; angles in degrees, random values from engine::Random.
class Vector2Extension {
public:
    Vector2Extension() = delete;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;

    static Vec2 NewX(Vec2 v, float x) { return {x, v.y}; }
    static Vec2 NewY(Vec2 v, float y) { return {v.x, y}; }
    static Vec2 OffsetX(Vec2 v, float x) { return {v.x + x, v.y}; }
    static Vec2 OffsetY(Vec2 v, float y) { return {v.x, v.y + y}; }
    static Vec2 ScaleX(Vec2 v, float x) { return {v.x * x, v.y}; }
    static Vec2 ScaleY(Vec2 v, float y) { return {v.x, v.y * y}; }
    /// (v.x, v.y, z), (v.x, y, v.y), (x, v.x, v.y).
    static Vec3 ToV3(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
    static Vec3 XZV3(Vec2 v, float y = 0) { return {v.x, y, v.y}; }
    static Vec3 YZV3(Vec2 v, float x = 0) { return {x, v.x, v.y}; }

    /// x and y approximately equal.
    static bool IsUniformScale(Vec2 v);
    /// The angle between the vectors (0..180), negative unless the turn from `from` to `to` is
    /// counter-clockwise; 0 when either is (nearly) zero.
    static float AngleTo(Vec2 from, Vec2 to);
    /// AngleTo(+X, v).
    static float Angle(Vec2 v) { return AngleTo({1, 0}, v); }
    /// v turned counter-clockwise by angle.
    static Vec2 RotateBy(Vec2 v, float angle);
    /// The point at radius from center in the direction of angle from +X.
    static Vec2 PositionOnArc(Vec2 center, float radius, float angle);
    /// PositionOnArc at a random angle of the range.
    static Vec2 RandomPositionOnArc(Vec2 center, float radius, float startAngle = 0, float endAngle = 360);
    /// PositionOnArc at a random radius and a random angle of their ranges.
    static Vec2 RandomPositionInSector(Vec2 center, float maxRadius, float minRadius = 0, float startAngle = 0,
                                       float endAngle = 360);
    /// Each component clamped to its range.
    static Vec2 Clamp(Vec2 v, Vec2 min, Vec2 max);
    /// Clamped to the rectangle's minimum and maximum corners.
    static Vec2 Clamp(Vec2 v, const engine::Rect& rect) { return Clamp(v, rect.Min(), rect.Max()); }
};

}  // namespace BaseFramework
