#pragma once
#include <limits>
#include <span>

#include "data/serialize/Vector3Serializer.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace BaseFramework {

/// An axis-aligned box by its centre and size.
struct Bounds {
    engine::Vec3 center;
    engine::Vec3 size;
    engine::Vec3 Min() const { return center - size * 0.5f; }
    engine::Vec3 Max() const { return center + size * 0.5f; }
};

/// Operations on 3-vectors; angles in degrees, random values from engine::Random.
class Vector3Extension {
public:
    Vector3Extension() = delete;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;

    static Vec3 NewX(Vec3 v, float x) { return {x, v.y, v.z}; }
    static Vec3 NewY(Vec3 v, float y) { return {v.x, y, v.z}; }
    static Vec3 NewZ(Vec3 v, float z) { return {v.x, v.y, z}; }
    static Vec3 NewXY(Vec3 v, float x, float y) { return {x, y, v.z}; }
    static Vec3 NewXZ(Vec3 v, float x, float z) { return {x, v.y, z}; }
    static Vec3 NewYZ(Vec3 v, float y, float z) { return {v.x, y, z}; }
    static Vec3 OffsetX(Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
    static Vec3 OffsetY(Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
    static Vec3 OffsetZ(Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
    static Vec3 OffsetXY(Vec3 v, float x, float y) { return {v.x + x, v.y + y, v.z}; }
    static Vec3 OffsetXZ(Vec3 v, float x, float z) { return {v.x + x, v.y, v.z + z}; }
    static Vec3 OffsetYZ(Vec3 v, float y, float z) { return {v.x, v.y + y, v.z + z}; }
    static Vec3 ScaleX(Vec3 v, float x) { return {v.x * x, v.y, v.z}; }
    static Vec3 ScaleY(Vec3 v, float y) { return {v.x, v.y * y, v.z}; }
    static Vec3 ScaleZ(Vec3 v, float z) { return {v.x, v.y, v.z * z}; }
    static Vec3 ScaleXY(Vec3 v, float x, float y) { return {v.x * x, v.y * y, v.z}; }
    static Vec3 ScaleXZ(Vec3 v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
    static Vec3 ScaleYZ(Vec3 v, float y, float z) { return {v.x, v.y * y, v.z * z}; }
    /// (v.x, v.y); (v.x, v.z); (v.y, v.z).
    static Vec2 ToV2(Vec3 v) { return {v.x, v.y}; }
    static Vec2 ToV2XZ(Vec3 v) { return {v.x, v.z}; }
    static Vec2 XZV2(Vec3 v) { return {v.x, v.z}; }
    static Vec2 ToV2YZ(Vec3 v) { return {v.y, v.z}; }
    static Vec2 YZV2(Vec3 v) { return {v.y, v.z}; }

    /// All three components approximately equal.
    static bool IsUniformScale(Vec3 v);
    /// The angle between from and to (0..180), signed by axis · (from × to); 0 when either is
    /// (nearly) zero.
    static float AngleTo(Vec3 from, Vec3 to, Vec3 axis);
    /// AngleTo(+X, v with y = 0, −Y).
    static float AngleOnXZ(Vec3 v);
    /// v rotated by angle about axis.
    static Vec3 RotateBy(Vec3 v, float angle, Vec3 axis);
    /// Each component clamped to its range.
    static Vec3 Clamp(Vec3 v, Vec3 min, Vec3 max);
    /// Clamped to the box's minimum and maximum corners.
    static Vec3 Clamp(Vec3 v, const Bounds& box) { return Clamp(v, box.Min(), box.Max()); }
    /// center + a random unit direction × radius.
    static Vec3 RandomPositionOnSphere(Vec3 center, float radius);
    /// center + a random unit direction × a random radius of [minRadius, maxRadius].
    static Vec3 RandomPositionInSphere(Vec3 center, float maxRadius, float minRadius = 0);
    /// The transform nearest to center of the colliders touching the sphere on the mask's layers
    /// (the first found wins a tie), or null.
    static engine::Transform* GetNearest(Vec3 center, float radius, int layerMask);
    /// GetNearest among the overlaps gathered into colliders (at most its size), without allocating.
    static engine::Transform* GetNearestNonAlloc(Vec3 center, float radius, std::span<engine::Collider*> colliders,
                                                 int layerMask);
    /// The transform of the collider the ray from origin hits first within maxDistance on the
    /// mask's layers (by default all but the ignore-raycast layer), or null.
    static engine::Transform* RayCast3D(Vec3 origin, Vec3 direction,
                                        float maxDistance = std::numeric_limits<float>::infinity(),
                                        int layerMask = engine::Physics::DEFAULT_RAYCAST_LAYERS);
    /// The T on the object RayCast3D hits, or null.
    template <typename T>
    static T* RayCast3D(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = engine::Physics::DEFAULT_RAYCAST_LAYERS) {
        engine::Transform* hit = RayCast3D(origin, direction, maxDistance, layerMask);
        return hit ? hit->GetComponent<T>() : nullptr;
    }
    /// The serializable record of the vector.
    static Vector3Serializer ToVector3Serializer(Vec3 v) { return Vector3Serializer(v); }
};

}  // namespace BaseFramework
