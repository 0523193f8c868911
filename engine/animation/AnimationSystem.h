#pragma once
#include "engine/scene/WorldSystem.h"

namespace engine {

/// Advances every animator by the frame's game delta at Stage::Update.
class AnimationSystem : public WorldSystem {
public:
    void Tick(World& world, double dt) override;
};

}  // namespace engine
