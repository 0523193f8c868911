#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Collider;
class Rigidbody;
enum class ForceMode;

/// The world's rigid-body simulation (at Stage::Physics, once per fixed step): brings the
/// colliders and bodies that changed into the simulation, steps it, writes the poses of moving
/// bodies to their transforms and gathers the pairs that began touching for PhysicsContacts.
class PhysicsSystem final : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    void Tick(World& world, double dt) override;

    Vec3 GetGravity() const;
    void SetGravity(Vec3 gravity);
    /// See Physics::OverlapSphere.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask);
    /// See Physics::OverlapSphere with a vector to fill.
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, int layerMask);
    /// See Physics::OverlapSphereNonAlloc.
    size_t OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, int layerMask);
    /// See Physics::Raycast.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask);
    /// Calls the contact and trigger hooks gathered by the last step (PhysicsContacts runs it).
    void DeliverContacts();
    /// Collision objects in the simulation (bodies and colliders that stand alone), once what
    /// waits to join has joined.
    size_t SimulatedObjectCount();

    // Engine plumbing: the physics components report their changes here.
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    void RigidbodyActivated(Rigidbody& body);
    void RigidbodyRemoved(Rigidbody& body);
    void RigidbodySettingsChanged(Rigidbody& body);
    Vec3 BodyVelocity(const Rigidbody& body, bool angular);
    void SetBodyVelocity(Rigidbody& body, Vec3 velocity, bool angular);
    void AddBodyForce(Rigidbody& body, Vec3 force, ForceMode mode);
    void SleepBody(Rigidbody& body);
    bool IsBodySleeping(const Rigidbody& body);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
