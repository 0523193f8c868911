/*
 * Carries a bomb from the hand to its target and turns its arrival into damage. Release copies the
 * position of the building's current fragment and sets move_flag to 1; OnUpdate then flies there,
 * unless OnTriggerEnter meets a fragment first. Either way the flag goes to 2 and DoDetect runs
 * before the bomb returns to its pool. The attack power is read at the detonation, not at release.
 */
#include "battle/BombGo.h"

#include <algorithm>

#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/ExplosionGo.h"
#include "battle/Fragment.h"
#include "battle/TargetRules.h"
#include "core/app/GameConfig.h"
#include "core/app/GameManager.h"
#include "core/pool/PoolHelper.h"
#include "data/player/CounterInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Clock.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"

namespace {
constexpr float DETECT_RADIUS = 2.0f;
}  // namespace

void BombGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<BombGo>("BombGo").Field("speed", &BombGo::speed).Field("min_distance", &BombGo::min_distance);
}

void BombGo::OnEnable() { move_flag = 0; }

// The ratio is capped at 1, so a bomb farther off than its release point pitches no more than at
// the start. With total 10, d = 10 gives -45, clamped to -42, and d = 5 gives -22.5; a total of 0
// gives a level nose.
float BombGo::Pitch(float d, float total) {
    const float ratio = total > 0 ? std::min(1.0f, d / total) : 0.0f;
    return std::clamp(ratio * -45.0f, -42.0f, 42.0f);
}

void BombGo::Release() {
    engine::Transform* env = nullptr;
    if (GameManager* manager = GameManager::instance()) env = manager->tfEnv.Get();
    GetTransform()->SetParent(env, true);
    move_flag = 1;
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    engine::SceneObject* f = building ? building->targetFragment.Get() : nullptr;
    if (!f) {
        targetFragment.Reset();
    } else {
        targetFragment = f->GetTransform();
        // The position is copied, so the bomb keeps flying to this spot even if the fragment moves
        // or falls meanwhile.
        targetPos = f->GetTransform()->GetPosition();
        distanceToTarget = engine::Vec3::Distance(GetTransform()->GetPosition(), targetPos);
    }
    engine::Transform* aimed = targetFragment.Get();
    // This bomb has already taken its aim; moving the building's target on serves the bombs
    // released after it.
    if ((!aimed || !aimed->GetSceneObject()->IsActiveInHierarchy()) && building) building->GetTargetFragment();
}

void BombGo::OnUpdate() {
    if (move_flag <= 0) return;
    engine::Transform* t = GetTransform();
    if (move_flag == 1) {
        t->LookAt(targetPos);
        // Turning does not move the bomb: one distance serves the pitch, the arrival and the step.
        const float d = engine::Vec3::Distance(t->GetPosition(), targetPos);
        // The pitch is added to the fresh aim of LookAt, so the two must stay in this order. As d
        // shrinks the pitch fades, which bends the path into an arc that ends on the target.
        t->SetRotation(t->GetRotation() * engine::Quat::Euler(Pitch(d, distanceToTarget), 0, 0));
        if (d < min_distance) move_flag = 2;
        // The step is capped at d so that a slow frame cannot carry the bomb past the target: at
        // speed 10 a frame of 0.1 s would move 1 unit, but with 0.3 left it moves 0.3.
        t->Translate(t->Forward() * std::min(speed * engine::Time::deltaTime(), d));
        return;
    }
    t->SetPosition(targetPos);
    DoDetect();
    ReturnToPool();
}

void BombGo::OnTriggerEnter(engine::Collider* other) {
    // Only a flying bomb reacts, so one still held, or one that has already arrived or touched a
    // fragment, does not explode here.
    if (!other || other->GetSceneObject()->GetLayer() != engine::LAYER_FRAGMENT || move_flag != 1) return;
    move_flag = 2;
    DoDetect();
    ReturnToPool();
}

float BombGo::Compare(engine::Collider* a, engine::Collider* b) const {
    const engine::Vec3 here = GetTransform()->GetPosition();
    return engine::Vec3::Distance(here, a->GetTransform()->GetPosition()) -
           engine::Vec3::Distance(here, b->GetTransform()->GetPosition());
}

void BombGo::DoDetect() {
    const engine::Vec3 here = GetTransform()->GetPosition();
    BaseFramework::PoolHelper::InitPool<ExplosionGo>("ExplosionGo", "PoolPrototype/Effect");
    ExplosionGo* boom = BaseFramework::PoolHelper::Pop<ExplosionGo>("ExplosionGo");
    explosion = boom;
    boom->GetTransform()->SetPosition(here);
    boom->GetTransform()->SetLocalScale(engine::Vec3::One());
    boom->GetSceneObject()->SetActive(true);
    boom->DelayRecycle();

    // Every explosion asks: the list's storage is handed on from one to the next (one asked
    // while this one hurts finds none and makes its own).
    thread_local std::vector<engine::Collider*> spare;
    std::vector<engine::Collider*> hits = std::move(spare);
    engine::Physics::OverlapSphere(here, DETECT_RADIUS, hits, GameConfig::Bomb_Detect_Layer());
    // A local copy is spent on the fragments, so the counter's own attack power stays whole for
    // the next bomb.
    BigInt power = CounterInfo::instance().atkPower;
    TargetRules::SpendNearestFirst(
        hits, power, [&](engine::Collider* c) { return engine::Vec3::Distance(here, c->GetTransform()->GetPosition()); },
        [](engine::Collider* c, BigInt& p) {
            engine::SceneObject* object = c->GetSceneObject();
            Fragment* fragment = object->GetComponent<Fragment>();
            // A fragment may have no Fragment component until it is first hit; it is added and
            // initialised here before it can be hurt.
            if (!fragment) {
                fragment = object->AddComponent<Fragment>();
                fragment->InitData(0);
            }
            fragment->Hurt(p);
        });
    spare = std::move(hits);
}
