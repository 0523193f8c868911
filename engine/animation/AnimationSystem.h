#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class Animator;

/// Advances every active, enabled Animator of the world by the frame's game delta.
/// Runs at Stage::Update, after the per-frame hooks, so triggers set there play this frame.
class AnimationSystem final : public WorldSystem {
public:
    void Tick(World& world, double dt) override;

private:
    std::vector<Ref<Animator>> _scratch;  // this frame's animators; kept for its capacity
};

}  // namespace engine
