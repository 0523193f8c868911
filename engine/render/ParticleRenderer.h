#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Particle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Draws the live particles of its object as camera-facing squares with blending. The particle
/// simulation owns the motion and writes `particles` every frame.
class ParticleRenderer final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    /// Content "material"; nullptr draws soft round spots with "Particles/Alpha".
    std::shared_ptr<Material> material;
    /// This frame's particles, in world space.
    std::vector<Particle> particles;
};

}  // namespace engine
