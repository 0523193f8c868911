/*
 * Polls its particle system each update and returns the object to its pool once the system is no
 * longer alive; with no system found, it does not return by itself.
 */
#include "battle/EffectGo.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"

void EffectGo::Register(engine::ComponentRegistry& registry) { registry.Add<EffectGo>("EffectGo").Field("ps", &EffectGo::ps); }

void EffectGo::OnStart() {
    if (!ps) ps = GetSceneObject()->GetComponentInChildren<engine::ParticleSystem>(true);
}

void EffectGo::OnUpdate() {
    if (engine::ParticleSystem* system = ps.Get(); system && !system->IsAlive()) ReturnToPool();
}
