#pragma once

namespace engine {

class ComponentRegistry;

/// Registers Rigidbody and the collider types once per registry.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
