#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

PhysicsSystem* Collider::System() const {
    SceneObject* object = GetSceneObject();
    if (!object || object->IsAsset()) return nullptr;
    return GetWorld().Get<PhysicsSystem>();
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (PhysicsSystem* system = System()) system->ColliderTriggerChanged(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    for (Transform* t = GetTransform(); t; t = t->GetParent())
        if (auto* body = t->GetSceneObject()->GetComponent<Rigidbody>()) return body;
    return nullptr;
}

// Joining waits for the next step or query (so an object's colliders and body, made in any
// order, are put together once); leaving is at once.
void Collider::OnEnable() {
    if (PhysicsSystem* system = System()) system->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* system = System()) system->ColliderDisabled(*this);
}

void Collider::OnDetached() {
    if (PhysicsSystem* system = System()) system->ColliderDisabled(*this);
}

}  // namespace engine
