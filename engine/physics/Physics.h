#pragma once
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;

/// What a ray cast hit.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

/// Static readings of the current world's physics system.
class Physics {
public:
    /// A fresh array of the enabled colliders on active objects whose layer is in the mask.
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = ~0);
    static Vec3 gravity();
    static void SetGravity(Vec3 value);
    static bool Raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit, int mask = ~0);
};

}  // namespace engine
