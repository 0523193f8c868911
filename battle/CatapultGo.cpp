#include "battle/CatapultGo.h"

#include "battle/BombGo.h"
#include "battle/ShotChain.h"
#include "core/pool/PoolHelper.h"
#include "engine/animation/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void CatapultGo::Register(engine::ComponentRegistry& registry) {
    registry.Add<CatapultGo>("CatapultGo").Field("animator", &CatapultGo::animator).Field("spawnPos", &CatapultGo::spawnPos);
}

void CatapultGo::Shot(float shotOffset) {
    task = ShotChain::Start(this, shotOffset, [this] { GenBomb(); }, [this] { PlayAni(); });
}

void CatapultGo::GenBomb() {
    // A bomb still in the hand (a shot came before the throw released the last one) is kept:
    // taking another would leave the first in the bucket for good, out of its pool.
    if (BombGo* held = bomb.Get(); held && held->move_flag == 0 && held->GetSceneObject()->IsActiveSelf()) return;
    BaseFramework::PoolHelper::InitPool<BombGo>("BombGo", "PoolPrototype/Bomb");
    BombGo* popped = BaseFramework::PoolHelper::Pop<BombGo>("BombGo");
    engine::Transform* t = popped->GetTransform();
    t->SetParent(spawnPos ? spawnPos.Get() : GetTransform(), false);
    t->SetLocalPosition(engine::Vec3::Zero());
    t->SetLocalScale(engine::Vec3::One());
    t->SetLocalRotation(engine::Quat::Identity());
    popped->GetSceneObject()->SetActive(true);
    bomb = popped;
}

void CatapultGo::PlayAni() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Shot");
}

void CatapultGo::DoShot() {
    if (BombGo* b = bomb.Get()) b->Release();
}

void CatapultGo::OnRecycle() {
    if (BombGo* b = bomb.Get()) b->ReturnToPool();
    bomb.Reset();
    ShotChain::Release(task);
    MonoRecycleItem<>::OnRecycle();
}
