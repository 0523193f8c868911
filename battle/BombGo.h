#pragma once
#include <cstdint>

#include "core/pool/MonoRecycleItem.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

class ExplosionGo;
namespace engine {
class Collider;
}

/// A bomb: held in a catapult's hand, then flying to the target, exploding on arrival or on
/// touching an attached fragment.
class BombGo final : public BaseFramework::MonoRecycleItem<BombGo> {
public:
    using BaseFramework::MonoRecycleItem<>::OnRecycle;
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::Transform> targetFragment;  ///< aimed at, at release
    engine::Vec3 targetPos;                         ///< world position flown to
    float speed = 10;                               ///< content "speed": units per second
    float min_distance = 0.01f;                     ///< content "min_distance": arrival distance
    float distanceToTarget = 0;                     ///< release point to targetPos
    std::int32_t move_flag = 0;                     ///< 0 held, 1 flying, 2 arrived
    engine::Ref<ExplosionGo> explosion;             ///< the explosion of the last detonation

    void OnEnable() override;
    /// Leaves the hand and flies to the building's target.
    void Release();
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    /// The explosion, and the attack power spent on the attached fragments within 2 units.
    void DoDetect();
    /// Distance to a's object minus distance to b's object.
    float Compare(engine::Collider* a, engine::Collider* b) const;
    void OnRecycle() override { MonoRecycleItem<>::OnRecycle(); }

    /// The nose pitch (degrees) at distance d of a flight of length total: −42 at the start, 0 at the end.
    static float Pitch(float d, float total);
};
