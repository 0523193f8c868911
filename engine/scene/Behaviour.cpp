/*
 * Keeps the enabled flag and tells the world when a change alters whether the behaviour runs.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject* object = GetSceneObject();
    // The flag is already stored, so a change made while detached, inactive or on an asset
    // persists without notifying the world.
    if (!object || object->IsAsset() || !object->IsActiveInHierarchy()) return;
    if (enabled)
        GetWorld().BehaviourActivated(this);
    else
        GetWorld().BehaviourDeactivated(this);
}

bool Behaviour::IsActiveAndEnabled() const {
    SceneObject* object = GetSceneObject();
    return _enabled && object && object->IsActiveInHierarchy() && !object->IsAsset();
}

}  // namespace engine
