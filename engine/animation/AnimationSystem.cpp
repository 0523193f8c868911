#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {

void AnimationSystem::Tick(World& world, double dt) {
    // Event receivers may create or destroy animators: walk a copy of this frame's list, by weak
    // reference, so that neither a grown store nor a freed animator is touched.
    _scratch.clear();
    for (Component* c : world.ComponentsOfExactType<Animator>()) {
        const SceneObject* object = c->GetSceneObject();
        if (object->IsAsset() || c->IsDestroying() || object->IsDestroying()) continue;
        _scratch.emplace_back(static_cast<Animator*>(c));
    }
    for (const Ref<Animator>& ref : _scratch) {
        Animator* animator = ref.Get();
        if (!animator || !animator->IsActiveAndEnabled()) continue;
        animator->Advance(static_cast<float>(dt));
    }
}

}  // namespace engine
