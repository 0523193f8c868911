#pragma once
#include "core/pool/MonoRecycleItem.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}

/// A pooled particle effect; goes back to its pool once its particles have died out.
class EffectGo final : public BaseFramework::MonoRecycleItem<EffectGo> {
public:
    static void Register(engine::ComponentRegistry& registry);
    engine::Ref<engine::ParticleSystem> ps;  ///< content "ps"; else the first one found below the object
    void OnStart() override;
    void OnUpdate() override;
};
