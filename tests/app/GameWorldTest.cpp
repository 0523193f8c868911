#include <gtest/gtest.h>

#include "app/GameWorld.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"

// The game world plays animators: the system runs in it and prototypes may name "Animator".
TEST(GameWorld, RunsAnimatorsAndRegistersTheAnimatorOnce) {
    auto world = BuildGameWorld();
    EXPECT_NE(world->Get<engine::AnimationSystem>(), nullptr);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    EXPECT_NE(registry.Find("Animator"), nullptr);
    engine::RegisterAnimationComponents(registry);  // the group call is idempotent
    EXPECT_THROW(engine::Animator::Register(registry), std::logic_error);
}
