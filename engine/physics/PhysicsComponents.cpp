/*
 * Makes the rigid body and the three collider shapes known to a component registry. Each type is
 * asked for first, so a repeated call leaves a type that is already there alone.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    if (!registry.Has<Rigidbody>()) Rigidbody::Register(registry);
    if (!registry.Has<BoxCollider>()) BoxCollider::Register(registry);
    if (!registry.Has<SphereCollider>()) SphereCollider::Register(registry);
    if (!registry.Has<CapsuleCollider>()) CapsuleCollider::Register(registry);
}

}  // namespace engine
