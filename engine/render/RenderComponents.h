#pragma once

namespace engine {

/// Registers Camera, MeshRenderer, Light, LineRenderer and ParticleRenderer with the component
/// registry and the texture and material loaders with the resources (once per process).
void RegisterRenderComponents();

}  // namespace engine
