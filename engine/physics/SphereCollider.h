#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`.
class SphereCollider final : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    float radius = 0.5f;  ///< content "radius"
};

}  // namespace engine
