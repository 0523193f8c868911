#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;
class PhysicsSystem;
class Rigidbody;

/// A shape that takes part in physics. Without a rigid body on its object or above it, it is
/// static; it scales with the transform's lossy scale.
class Collider : public Behaviour {
public:
    Vec3 center;  ///< content "center": offset in the object's local space

    bool IsTrigger() const { return _isTrigger; }
    /// Trigger on or off (content "isTrigger"); switchable at run time, reaches physics at once.
    void SetTrigger(bool trigger);
    /// The nearest rigid body on this object or above it, or null.
    Rigidbody* GetAttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDetached() override;

protected:
    Collider() = default;

private:
    friend class PhysicsSystem;
    PhysicsSystem* System() const;
    bool _isTrigger = false;
    int _entry = -1;       // the record that holds this collider's shape (its own or its body's)
    int _childIndex = 0;   // its place in its record's shape
    bool _queued = false;  // waits in the system's list of colliders to place
};

}  // namespace engine
