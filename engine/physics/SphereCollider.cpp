/*
 * Registers the sphere's content fields; isTrigger is bound to its accessors instead of a plain
 * member, so that writes run SetTrigger.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

void SphereCollider::Register(ComponentRegistry& registry) {
    registry.Add<SphereCollider>("SphereCollider")
        .Field("center", &Collider::center)
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
        .Field("radius", &SphereCollider::radius);
}

}  // namespace engine
