/*
 * Clones level scenes on demand and caches them by scene number, while a separate pointer marks
 * the scene of the current location. LoadScene only prepares and returns a scene; SetLocationScene
 * has to follow before catapults, effects and fragments see it through locationSceneData.
 */
#include "battle/SceneManager.h"

#include "core/app/GameManager.h"
#include "core/log/Text.h"
#include "core/timer/TimerManager.h"
#include "data/player/CounterInfo.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

std::shared_ptr<SceneData> SceneManager::LoadScene(const MapBean& mapBean) {
    const std::int32_t key = mapBean.SceneID;
    if (auto it = loadedScenes.find(key); it != loadedScenes.end()) {
        SceneData& data = *it->second;
        // A cached scene still carries the ids of the location it last served, so both are
        // rewritten; sceneID already equals the key.
        data.mapID = mapBean.MapID;
        data.locationID = mapBean.ID;
        if (engine::Transform* root = data.root.Get()) root->GetSceneObject()->SetActive(true);
        return it->second;
    }
    const std::string path = BaseFramework::Format("SceneLv/Lv{0}", key);
    engine::World& world = engine::World::Current();
    // The lookup comes before any state changes, so a throw leaves the previous scene shown and
    // registered.
    engine::SceneObject* prototype = world.GetResources().LoadPrototype(path);
    // A level scene that the content lacks is a broken install, not a recoverable miss.
    if (!prototype) throw std::runtime_error("level scene " + path + " is missing");
    engine::Transform* env = nullptr;
    if (GameManager* manager = GameManager::instance()) env = manager->tfEnv.Get();
    engine::SceneObject* clone = world.Instantiate(*prototype, env);
    clone->SetName(path);
    engine::Transform* root = clone->GetTransform();
    root->SetLocalScale(engine::Vec3::One());
    root->SetLocalPosition(engine::Vec3::Zero());
    auto data = std::make_shared<SceneData>(root);
    root->SetLocalRotation(engine::Quat::Identity());
    data->sceneID = key;
    data->mapID = mapBean.MapID;
    data->locationID = mapBean.ID;

    // Scene numbers start at 0 (one scene per location), so "none loaded" is -1.
    if (loadedBattleSceneID >= 0) {
        // Copied because loadedBattleSceneID is overwritten below, before the timer fires. Going
        // from scene 3 to 4 hides 3 now and calls UnLoadScene(3) a second later.
        const std::int32_t previous = loadedBattleSceneID;
        if (auto it = loadedScenes.find(previous); it != loadedScenes.end())
            if (engine::Transform* oldRoot = it->second->root.Get()) oldRoot->GetSceneObject()->SetActive(false);
        BaseFramework::TimerManager::Start("DelayUnLoadScene", [previous] { UnLoadScene(previous); }, 1.0f);
    }
    loadedBattleSceneID = key;
    loadedScenes[key] = data;
    return data;
}

void SceneManager::SetLocationScene(std::shared_ptr<SceneData> sceneData) {
    locationSceneData = std::move(sceneData);
    // A null scene clears the current one but leaves the locationID in CounterInfo as it was.
    if (locationSceneData) CounterInfo::instance().locationID = locationSceneData->locationID;
}

void SceneManager::UnLoadScene(std::int32_t sceneID) {
    auto it = loadedScenes.find(sceneID);
    if (it == loadedScenes.end()) return;
    if (engine::Transform* root = it->second->root.Get()) root->GetWorld().Destroy(root->GetSceneObject());
    // This drops only the map's share: a SceneData still held by locationSceneData lives on,
    // though its root object is destroyed.
    loadedScenes.erase(it);
}

void SceneManager::Reset() {
    loadedScenes.clear();
    locationSceneData.reset();
    // With -1 the next LoadScene finds no previous scene to hide or unload.
    loadedBattleSceneID = -1;
}
