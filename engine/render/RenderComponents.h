#pragma once

namespace engine {

class ComponentRegistry;

/// Registers Camera, MeshRenderer, Light, LineRenderer and ParticleRenderer with the registry
/// (once per registry) and the texture and material loaders with the resources.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
