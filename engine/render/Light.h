#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// The directional light (the sun): shines along its object's +z. The first active one lights
/// the frame.
class Light final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    Color color = Color::Hex(0xfff4e0);  ///< content "color"
    float intensity = 0.9f;              ///< content "intensity"
    bool shadows = true;                 ///< content "shadows"
    float shadowStrength = 0.6f;         ///< content "shadowStrength": 0 none .. 1 black
};

}  // namespace engine
