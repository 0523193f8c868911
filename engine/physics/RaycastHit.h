#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

/// What a ray cast hit first.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the collider's rigid body, or null when static
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

}  // namespace engine
