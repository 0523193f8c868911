#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule of `height` (caps included) along local axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    float radius = 0.5f;  ///< content "radius"
    float height = 2;     ///< content "height"
    int direction = 1;    ///< content "direction"
};

}  // namespace engine
