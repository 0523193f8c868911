#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "battle/SceneData.h"
#include "data/config/ConfigBeans.h"

/// Loads, caches, shows and unloads the level scenes ("SceneLv/Lv{0}"). Static; main thread only.
class SceneManager {
public:
    /// The loaded level scenes by scene number.
    static inline std::map<std::int32_t, std::shared_ptr<SceneData>> loadedScenes;
    /// The scene of the current location; null until a location is delivered.
    static inline std::shared_ptr<SceneData> locationSceneData;
    /// The scene number most recently loaded afresh (0: none).
    static inline std::int32_t loadedBattleSceneID = -1;

    /// The location's scene, reused when loaded, otherwise cloned under the root's tfEnv; a newly
    /// loaded scene hides the previous one at once and unloads it 1 s later.
    static std::shared_ptr<SceneData> LoadScene(const MapBean& mapBean);
    /// Makes it the current location's scene and copies its locationID into CounterInfo.
    static void SetLocationScene(std::shared_ptr<SceneData> sceneData);
    /// Destroys the scene's root object and forgets it.
    static void UnLoadScene(std::int32_t sceneID);
    /// Forgets every scene without destroying anything (tests, a new world).
    static void Reset();
};
