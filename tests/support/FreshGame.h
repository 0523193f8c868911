#pragma once
// A fresh game on the shipped content, for tests that play the battle on the generated level
// scenes and tables.
#include <memory>

#include "app/GameWorld.h"
#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "battle/BuildingModule.h"
#include "battle/CatapultModule.h"
#include "battle/SceneManager.h"
#include "core/task/CoroutineTaskManager.h"
#include "data/config/ConfigHelper.h"
#include "data/player/PlayerData.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

/// An empty store, fresh player records, tables and battle modules, and a game world loading
/// from the built content; no location delivered yet. Pair it with EndFreshGame.
inline std::unique_ptr<engine::World> StartFreshGame() {
    engine::KeyValueStore::Default().DeleteAll();
    PlayerData::Forget();
    ConfigHelper::Reset();
    SceneManager::Reset();
    BattleSeams::Clear();
    std::unique_ptr<engine::World> world = BuildGameWorld({});
    world->GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
    CatapultModule::instance()->Dispose();
    BuildingModule::instance()->Dispose();
    GameLogic::Battle::BattleModule::instance()->Dispose();
    return world;
}

/// Leaves nothing of the game behind for the next test: modules, chains, scenes and the store.
inline void EndFreshGame() {
    CatapultModule::instance()->Dispose();
    BaseFramework::CoroutineTaskManager::instance()->Dispose();
    SceneManager::Reset();
    BattleSeams::Clear();
    engine::KeyValueStore::Default().DeleteAll();
}
