/*
 * Forwards static physics calls to the PhysicsSystem of whichever world is current, looked up anew
 * on each call and never kept. Without one, a call logs a warning and falls back to an empty or
 * default answer.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
PhysicsSystem* Current() {
    World* world = World::CurrentOrNull();
    PhysicsSystem* physics = world ? world->Get<PhysicsSystem>() : nullptr;
    if (!physics) EngineLog::Warning("[Physics] no physics in the current world");
    return physics;
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask) {
    PhysicsSystem* physics = Current();
    return physics ? physics->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void Physics::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found, int layerMask) {
    // The system empties the list itself; this clear covers the path without physics, where old
    // colliders would otherwise remain.
    found.clear();
    if (PhysicsSystem* physics = Current()) physics->OverlapSphere(center, radius, found, layerMask);
}

size_t Physics::OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, int layerMask) {
    PhysicsSystem* physics = Current();
    return physics ? physics->OverlapSphereNonAlloc(center, radius, results, layerMask) : 0;
}

Vec3 Physics::gravity() {
    PhysicsSystem* physics = Current();
    // Matches the gravity a new PhysicsSystem starts with.
    return physics ? physics->GetGravity() : Vec3{0, -9.81f, 0};
}

void Physics::SetGravity(Vec3 g) {
    // Without physics the value is dropped, not held for a later world.
    if (PhysicsSystem* physics = Current()) physics->SetGravity(g);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask) {
    PhysicsSystem* physics = Current();
    // On false from a missing system, hit keeps its former contents.
    return physics && physics->Raycast(origin, direction, maxDistance, hit, layerMask);
}

}  // namespace engine
