/*
 * Gives 3-vectors signed angles, rotation, random points around a centre, clamping, and
 * nearest-object and ray queries. Angle size comes from the same helper the 2-vector operations
 * use, while the sign depends on an axis the caller picks. The nearest searches collect
 * overlapping colliders first, then compare full 3D distances to their transforms' positions, not
 * to their surfaces.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "ext/FloatExtension.h"
#include "ext/Vector2Extension.h"
#include "ext/Vector3Extension.h"

namespace BaseFramework {


bool Vector3Extension::IsUniformScale(Vec3 v) {
    // Approximate equality is not transitive, so x and z are compared too.
    return FloatExtension::Approximately(v.x, v.y) && FloatExtension::Approximately(v.y, v.z) && FloatExtension::Approximately(v.x, v.z);
}

float Vector3Extension::AngleTo(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = detail::UnsignedAngle(Vec3::Dot(from, to), from.SqrLength(), to.SqrLength());
    // A zero triple product keeps the angle positive, so opposite vectors give 180, where the
    // 2-vector version gives -180.
    return Vec3::Dot(axis, Vec3::Cross(from, to)) < 0 ? -angle : angle;
}

// With -Y as the axis, +Z lies at +90 and -Z at -90. A vertical v flattens to zero and gives 0.
float Vector3Extension::AngleOnXZ(Vec3 v) { return AngleTo({1, 0, 0}, NewY(v, 0), {0, -1, 0}); }

engine::Vec3 Vector3Extension::RotateBy(Vec3 v, float angle, Vec3 axis) { return engine::Quat::AngleAxis(angle, axis) * v; }

engine::Vec3 Vector3Extension::Clamp(Vec3 v, Vec3 min, Vec3 max) {
    return {std::clamp(v.x, std::min(min.x, max.x), std::max(min.x, max.x)),
            std::clamp(v.y, std::min(min.y, max.y), std::max(min.y, max.y)),
            std::clamp(v.z, std::min(min.z, max.z), std::max(min.z, max.z))};
}

engine::Vec3 Vector3Extension::RandomPositionOnSphere(Vec3 center, float radius) {
    return center + engine::Random::OnUnitSphere() * radius;
}

engine::Vec3 Vector3Extension::RandomPositionInSphere(Vec3 center, float maxRadius, float minRadius) {
    // The unit direction is scaled by the drawn radius, so a minRadius above 0 leaves a hollow
    // core.
    return center + engine::Random::OnUnitSphere() * engine::Random::Range(minRadius, maxRadius);
}

engine::Transform* Vector3Extension::GetNearest(Vec3 center, float radius, int layerMask) {
    const auto found = engine::Physics::OverlapSphere(center, radius, layerMask);
    return detail::NearestTransform(found, [center](Vec3 p) { return Vec3::Distance(p, center); });
}

engine::Transform* Vector3Extension::GetNearestNonAlloc(Vec3 center, float radius, std::span<engine::Collider*> colliders,
                                                        int layerMask) {
    const size_t count = engine::Physics::OverlapSphereNonAlloc(center, radius, colliders, layerMask);
    return detail::NearestTransform(colliders.first(count), [center](Vec3 p) { return Vec3::Distance(p, center); });
}

engine::Transform* Vector3Extension::RayCast3D(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    engine::RaycastHit hit;
    // The hit record is read only after a reported hit.
    if (!engine::Physics::Raycast(origin, direction, maxDistance, hit, layerMask)) return nullptr;
    return hit.collider->GetTransform();
}

}  // namespace BaseFramework
