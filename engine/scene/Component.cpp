/*
 * Answers a component's queries through its owning object; these calls need an attached component,
 * since the pointer is dereferenced directly.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform* Component::GetTransform() const { return _object->GetTransform(); }
const std::string& Component::GetName() const { return _object->GetName(); }
World& Component::GetWorld() const { return _object->GetWorld(); }

}  // namespace engine
