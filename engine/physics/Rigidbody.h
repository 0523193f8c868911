#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry;
class PhysicsSystem;

/// How AddForce reads its vector.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// Makes its object and the colliders below it one moving body. Dynamic bodies write their pose
/// to the transform after each step; kinematic bodies follow their transform.
class Rigidbody final : public Component {
public:
    static void Register(ComponentRegistry& registry);

    float mass = 1;            ///< content "mass"
    bool isKinematic = false;  ///< content "isKinematic"
    bool useGravity = true;    ///< content "useGravity"
    float drag = 0;            ///< content "drag": linear damping per second
    float angularDrag = 0.05f; ///< content "angularDrag"

    /// Kinematic on or off; reaches the body at once.
    void SetKinematic(bool kinematic);
    /// Gravity on or off; reaches the body at once.
    void SetUseGravity(bool on);
    /// Mass in kilograms; reaches the body at once.
    void SetMass(float kilograms);
    /// Linear velocity in world space (zero without a physics world).
    Vec3 GetVelocity() const;
    void SetVelocity(Vec3 velocity);
    /// Angular velocity in radians per second, world space.
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Pushes the body at its centre; Force and Acceleration act over the next step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Puts the body to sleep until something touches or pushes it.
    void Sleep();
    /// Asleep (or not simulated at all).
    bool IsSleeping() const;

    void OnActiveChanged(bool activeInHierarchy) override;
    void OnDetached() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* System() const;
    int _entry = -1;       // the physics system's record of this body
    bool _queued = false;  // waits in the system's list of bodies to build
};

}  // namespace engine
