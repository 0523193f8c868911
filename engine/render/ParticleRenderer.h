#pragma once
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/particles/Particle.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Draws the particles of its object as camera-facing squares with blending: those of a
/// ParticleSystem on the same object, or those written into `particles`.
class ParticleRenderer final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    /// Content "material"; nullptr draws soft round spots with "Particles/Alpha".
    std::shared_ptr<Material> material;
    /// Particles written directly, in world space (an emitter on the object is used when empty).
    std::vector<Particle> particles;
};

}  // namespace engine
