/*
 * Passes settings, forces and queries on a rigid body to the world's PhysicsSystem, which System()
 * looks up afresh on each call. The setters store the public field first and report afterwards, so
 * a setting is kept even when no system is found. Velocities are not stored here: without a
 * system, reads give zero and writes are dropped. Activation, deactivation and detachment tell the
 * system when the body joins or leaves.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Rigidbody::Register(ComponentRegistry& registry) {
    registry.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag);
}

// Null without a scene object or on an asset, so callers test the result before use; GetWorld() is
// reached only after both checks pass.
PhysicsSystem* Rigidbody::System() const {
    SceneObject* object = GetSceneObject();
    if (!object || object->IsAsset()) return nullptr;
    return GetWorld().Get<PhysicsSystem>();
}

// The field must be written before the report, which hands over only the body and not the new
// value. Writing isKinematic directly skips the report.
void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (PhysicsSystem* system = System()) system->RigidbodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (PhysicsSystem* system = System()) system->RigidbodySettingsChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
    mass = kilograms;
    if (PhysicsSystem* system = System()) system->RigidbodySettingsChanged(*this);
}

Vec3 Rigidbody::GetVelocity() const {
    PhysicsSystem* system = System();
    return system ? system->BodyVelocity(*this, false) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (PhysicsSystem* system = System()) system->SetBodyVelocity(*this, velocity, false);
}

Vec3 Rigidbody::GetAngularVelocity() const {
    PhysicsSystem* system = System();
    return system ? system->BodyVelocity(*this, true) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (PhysicsSystem* system = System()) system->SetBodyVelocity(*this, velocity, true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsSystem* system = System()) system->AddBodyForce(*this, force, mode);
}

void Rigidbody::Sleep() {
    if (PhysicsSystem* system = System()) system->SleepBody(*this);
}

bool Rigidbody::IsSleeping() const {
    PhysicsSystem* system = System();
    return !system || system->IsBodySleeping(*this);
}

void Rigidbody::OnActiveChanged(bool activeInHierarchy) {
    PhysicsSystem* system = System();
    if (!system) return;
    if (activeInHierarchy)
        system->RigidbodyActivated(*this);
    else
        system->RigidbodyRemoved(*this);
}

// Nothing here records an earlier removal, so a body deactivated and then detached can be reported
// to RigidbodyRemoved twice.
void Rigidbody::OnDetached() {
    if (PhysicsSystem* system = System()) system->RigidbodyRemoved(*this);
}

}  // namespace engine
