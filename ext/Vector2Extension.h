#pragma once
#include <limits>
#include <span>

#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace BaseFramework {

namespace detail {
/// The angle in degrees between two vectors given by their dot product and squared lengths;
/// 0 when either has no length.
float UnsignedAngle(double dot, double sqrA, double sqrB);
/// The transform of the collider whose position is nearest to center by distance (first wins a
/// tie), or null for none.
template <typename Distance>
engine::Transform* NearestTransform(std::span<engine::Collider* const> colliders, Distance distance) {
    engine::Transform* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::Collider* c : colliders) {
        engine::Transform* t = c->GetTransform();
        const float d = distance(t->GetPosition());
        if (!nearest || d < best) {
            nearest = t;
            best = d;
        }
    }
    return nearest;
}
}  // namespace detail

/// Operations on 2-vectors; angles in degrees, random values from engine::Random. The physics
/// queries work in the plane z = 0 of the world's physics, and measure distances in x and y.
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
    /// The transform nearest to center (in x and y) of the colliders touching the circle on the
    /// mask's layers (the first found wins a tie), or null.
    static engine::Transform* GetNearest(Vec2 center, float radius, int layerMask);
    /// GetNearest among the overlaps gathered into colliders (at most its size), without allocating.
    static engine::Transform* GetNearestNonAlloc(Vec2 center, float radius, std::span<engine::Collider*> colliders,
                                                 int layerMask);
    /// The transform of the collider the ray from origin hits first within maxDistance on the
    /// mask's layers (by default all but the ignore-raycast layer), or null.
    static engine::Transform* RayCast2D(Vec2 origin, Vec2 direction,
                                        float maxDistance = std::numeric_limits<float>::infinity(),
                                        int layerMask = engine::Physics::DEFAULT_RAYCAST_LAYERS);
    /// The T on the object RayCast2D hits, or null.
    template <typename T>
    static T* RayCast2D(Vec2 origin, Vec2 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = engine::Physics::DEFAULT_RAYCAST_LAYERS) {
        engine::Transform* hit = RayCast2D(origin, direction, maxDistance, layerMask);
        return hit ? hit->GetComponent<T>() : nullptr;
    }
};

}  // namespace BaseFramework
