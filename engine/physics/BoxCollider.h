#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center`.
class BoxCollider final : public Collider {
public:
    static void Register(ComponentRegistry& registry);
    Vec3 size{1, 1, 1};  ///< content "size"
};

}  // namespace engine
