#pragma once
#include "core/pool/MonoRecycleItem.h"
#include "core/task/CoroutineTask.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}
class BombGo;

/// One catapult: takes a bomb into its hand and throws it at the building's target.
class CatapultGo final : public BaseFramework::MonoRecycleItem<CatapultGo> {
public:
    using BaseFramework::MonoRecycleItem<>::OnRecycle;
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::Animator> animator;    ///< content "animator": plays the throw
    engine::Ref<engine::Transform> spawnPos;   ///< content "spawnPos": where the held bomb sits
    BaseFramework::CoroutineTaskHandle task;   ///< the chain of the latest shot (checked: it may be long gone)
    engine::Ref<BombGo> bomb;                  ///< the bomb of the latest shot

    /// Takes a bomb after 80 % of offset seconds and throws after the rest.
    void Shot(float shotOffset);
    /// A bomb from its pool into the hand.
    void GenBomb();
    /// Starts the throw ("Shot" trigger).
    void PlayAni();
    /// The throw's release frame: lets the bomb fly.
    void DoShot();
    /// Sends back the held bomb and the latest chain if it still runs for this catapult.
    void OnRecycle() override;
};
