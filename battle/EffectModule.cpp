/*
 * Takes an effect from the pool of its name, resets its transform under the chosen parent and only
 * then activates it, so it is never switched on at its previous place.
 */
#include "battle/EffectModule.h"

#include "battle/EffectGo.h"
#include "battle/SceneManager.h"
#include "core/pool/PoolHelper.h"

EffectGo* EffectModule::PlayEffect(std::string_view name, engine::Transform* target, bool isRelative, engine::Vec3 targetPos) {
    BaseFramework::PoolHelper::InitPool<EffectGo>(name, "PoolPrototype/Effect");
    EffectGo* effect = BaseFramework::PoolHelper::Pop<EffectGo>(name);
    engine::Transform* t = effect->GetTransform();
    engine::Vec3 position = targetPos;
    if (isRelative) {
        t->SetParent(target, false);
        position = engine::Vec3::Zero();
    } else {
        // targetPos is local to the scene root; with no scene the parent is null.
        t->SetParent(SceneManager::locationSceneData ? SceneManager::locationSceneData->root.Get() : nullptr, false);
    }
    t->SetLocalPosition(position);
    t->SetLocalRotation(engine::Quat::Identity());
    t->SetLocalScale(engine::Vec3::One());
    effect->GetSceneObject()->SetActive(true);
    return effect;
}
