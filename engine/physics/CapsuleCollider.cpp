/*
 * Registers the capsule collider and binds its shape settings as plain fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

void CapsuleCollider::Register(ComponentRegistry& registry) {
    // The trigger state goes through its getter and setter, so a change runs SetTrigger.
    registry.Add<CapsuleCollider>("CapsuleCollider")
        .Field("center", &Collider::center)
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
