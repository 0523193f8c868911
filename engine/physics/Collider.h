#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;
class Rigidbody;

/// A collision shape on its object (content "center", "isTrigger"); static without a rigid body.
/// Scales with the transform's lossy scale.
class Collider : public Behaviour {
public:
    Vec3 center;

    bool IsTrigger() const;
    /// Switchable at run time.
    void SetTrigger(bool trigger);
    /// The rigid body this collider moves with, or nullptr (static).
    Rigidbody* GetAttachedRigidbody() const;

protected:
    Collider() = default;
};

/// A box ("BoxCollider", content "size").
class BoxCollider : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    Vec3 size{1, 1, 1};
};

/// A sphere ("SphereCollider", content "radius").
class SphereCollider : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    float radius = 0.5f;
};

/// A capsule ("CapsuleCollider", content "radius", "height", "direction" 0/1/2 = x/y/z).
class CapsuleCollider : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

}  // namespace engine
