/*
 * Delivers the reports the physics step gathered; a world without physics is passed over.
 */
#include "engine/physics/PhysicsContacts.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"

namespace engine {

void PhysicsContacts::Tick(World& world, double) {
    if (PhysicsSystem* physics = world.Get<PhysicsSystem>()) physics->DeliverContacts();
}

}  // namespace engine
