/*
 * Passes the animation event "CatapultShot" one level up, to DoShot of the CatapultGo on the
 * parent object. Other event names, a missing parent and a parent without a catapult are ignored.
 */
#include "battle/CustomEventListener.h"

#include "battle/CatapultGo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

void CustomEventListener::Register(engine::ComponentRegistry& registry) {
    registry.Add<CustomEventListener>("CustomEventListener");
}

void CustomEventListener::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "CatapultShot") CatapultShot();
}

void CustomEventListener::CatapultShot() {
    engine::Transform* parent = GetTransform()->GetParent();
    if (!parent) return;
    if (CatapultGo* catapult = parent->GetSceneObject()->GetComponent<CatapultGo>()) catapult->DoShot();
}
