#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry;

/// How AddForce applies its vector.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// A rigid body on its object ("Rigidbody"; content "mass", "isKinematic", "useGravity", "drag",
/// "angularDrag"). The object's colliders move with it; a kinematic body follows its transform.
class Rigidbody : public Component {
public:
    static void Register(ComponentRegistry& registry);

    float mass = 1;
    bool isKinematic = false;
    bool useGravity = true;
    float drag = 0;
    float angularDrag = 0.05f;

    /// Each setter reaches the body at once.
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetMass(float value);
    Vec3 GetVelocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void Sleep();
    bool IsSleeping() const;
};

}  // namespace engine
