/*
 * Gives 2-vectors signed angles, rotation, points on arcs, clamping, and nearest-object and ray
 * queries. Angles are in degrees and become radians only around the trigonometric calls. Random
 * points are drawn in polar form and handed to PositionOnArc. Physics queries lift their flat
 * input to z = 0, and the nearest search then ranks colliders by x and y alone. UnsignedAngle also
 * serves the 3-vector operations.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"
#include "ext/FloatExtension.h"
#include "ext/Vector2Extension.h"

namespace BaseFramework {

namespace detail {
// Below this squared length a vector has no direction to measure an angle from.
constexpr float MIN_SQR_LENGTH = 1e-15f;

float UnsignedAngle(double dot, double sqrA, double sqrB) {
    const double denominator = std::sqrt(sqrA * sqrB);
    // Compares the product of both lengths, which also keeps the division below from dividing by
    // zero.
    if (denominator < MIN_SQR_LENGTH) return 0;
    // Rounding can push the quotient of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp. (1, 0) and (0, 2) give 0 / 2 and so 90.
    return static_cast<float>(std::acos(std::clamp(dot / denominator, -1.0, 1.0)) * engine::RAD2DEG);
}
}  // namespace detail

bool Vector2Extension::IsUniformScale(Vec2 v) { return FloatExtension::Approximately(v.x, v.y); }

float Vector2Extension::AngleTo(Vec2 from, Vec2 to) {
    float angle = detail::UnsignedAngle(double(from.x) * to.x + double(from.y) * to.y, double(from.x) * from.x + double(from.y) * from.y,
                                double(to.x) * to.x + double(to.y) * to.y);
    // Opposite vectors have a zero cross product and so yield -180, not 180.
    return from.x * to.y - from.y * to.x > 0 ? angle : -angle;
}

engine::Vec2 Vector2Extension::RotateBy(Vec2 v, float angle) {
    const float r = angle * engine::DEG2RAD, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vec2 Vector2Extension::PositionOnArc(Vec2 center, float radius, float angle) {
    const float r = angle * engine::DEG2RAD;
    return {center.x + radius * std::cos(r), center.y + radius * std::sin(r)};
}

engine::Vec2 Vector2Extension::RandomPositionOnArc(Vec2 center, float radius, float startAngle, float endAngle) {
    return PositionOnArc(center, radius, engine::Random::Range(startAngle, endAngle));
}

engine::Vec2 Vector2Extension::RandomPositionInSector(Vec2 center, float maxRadius, float minRadius, float startAngle,
                                                      float endAngle) {
    // The radius is drawn before the angle; swapping the draws would change the points a given
    // random sequence yields.
    const float radius = engine::Random::Range(minRadius, maxRadius);
    return PositionOnArc(center, radius, engine::Random::Range(startAngle, endAngle));
}

engine::Vec2 Vector2Extension::Clamp(Vec2 v, Vec2 min, Vec2 max) {
    // std::clamp is undefined when its low bound exceeds the high one, so swapped corners are
    // reordered: x = 5 with bounds 3 and 1 gives 3.
    return {std::clamp(v.x, std::min(min.x, max.x), std::max(min.x, max.x)),
            std::clamp(v.y, std::min(min.y, max.y), std::max(min.y, max.y))};
}

// The engine's physics is three-dimensional: flat queries run in its plane z = 0.
static engine::Vec3 OnPlane(engine::Vec2 v) { return {v.x, v.y, 0}; }

engine::Transform* Vector2Extension::GetNearest(Vec2 center, float radius, int layerMask) {
    const auto found = engine::Physics::OverlapSphere(OnPlane(center), radius, layerMask);
    return detail::NearestTransform(found, [center](Vec3 p) { return Vec2::Distance({p.x, p.y}, center); });
}

engine::Transform* Vector2Extension::GetNearestNonAlloc(Vec2 center, float radius, std::span<engine::Collider*> colliders,
                                                        int layerMask) {
    const size_t count = engine::Physics::OverlapSphereNonAlloc(OnPlane(center), radius, colliders, layerMask);
    // Only the first count slots were filled by this query; the rest may hold old or null
    // pointers.
    return detail::NearestTransform(colliders.first(count),
                                    [center](Vec3 p) { return Vec2::Distance({p.x, p.y}, center); });
}

engine::Transform* Vector2Extension::RayCast2D(Vec2 origin, Vec2 direction, float maxDistance, int layerMask) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(OnPlane(origin), OnPlane(direction), maxDistance, hit, layerMask)) return nullptr;
    return hit.collider->GetTransform();
}

}  // namespace BaseFramework
