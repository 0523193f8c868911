#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One contact as delivered to OnContactBegin: the other object of the pair, its collider and
/// rigid body (null for a static one), and the first contact point with its normal (world space).
struct Contact {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
};

}  // namespace engine
