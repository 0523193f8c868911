#pragma once
#include "engine/math/Math.h"

namespace engine {

/// One particle as drawn: a camera-facing square, written each frame by a simulation.
struct Particle {
    Vec3 position;          ///< world space centre
    float size = 1.0f;      ///< edge length in world units
    float rotation = 0.0f;  ///< degrees around the view direction
    Color color = Color::White();
};

}  // namespace engine
