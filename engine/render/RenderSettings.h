#pragma once
#include "engine/render/Renderer.h"

namespace engine {

/// The scene-wide light values that are not a component: ambient light, fog, and the sun used
/// when the scene has no Light.
class RenderSettings {
public:
    /// The values the render system starts each frame from (the game may change them).
    static LightSetup& Get();
    /// Back to the built-in look.
    static void Reset();
};

}  // namespace engine
