/*
 * Registers the box collider under its content name; its trigger state passes through accessors,
 * while centre and size are bound directly.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

void BoxCollider::Register(ComponentRegistry& registry) {
    registry.Add<BoxCollider>("BoxCollider")
        .Field("center", &Collider::center)
        .Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger)
        .Field("size", &BoxCollider::size);
}

}  // namespace engine
