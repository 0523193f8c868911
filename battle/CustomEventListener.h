#pragma once
#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

/// On the catapult's animated child: relays the throw's release event to the catapult.
class CustomEventListener final : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static void Register(engine::ComponentRegistry& registry);
    /// Answers "CatapultShot".
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    /// The catapult on the parent object lets its bomb fly.
    void CatapultShot();
};
