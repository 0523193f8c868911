#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

/// One contact as its receiver sees it: the other side of the pair, where they touch, and the
/// normal pointing from the other side towards the receiver.
struct Contact {
    Collider* collider = nullptr;       ///< the other object's collider
    Rigidbody* rigidbody = nullptr;     ///< the other collider's rigid body, or null when static
    SceneObject* gameObject = nullptr;  ///< the other collider's object
    Vec3 point;
    Vec3 normal;
};

}  // namespace engine
