#pragma once
#include "core/pool/MonoRecycleItem.h"

/// The explosion effect of a bomb; goes back to its pool after delayRecycleTime.
class ExplosionGo final : public BaseFramework::MonoRecycleItem<ExplosionGo> {
public:
    static void Register(engine::ComponentRegistry& registry);
    float delayRecycleTime = 3;  ///< content "delayRecycleTime": seconds shown
    /// Back to the pool after delayRecycleTime seconds of game time.
    void DelayRecycle();
    /// Each time it is shown: shakes the battle camera.
    void OnEnable() override;
};
