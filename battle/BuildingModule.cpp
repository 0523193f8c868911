/*
 * Puts the current location's building into the scene, restored from the key-value store when a
 * readable record exists and built new otherwise. LoadSceneBuildData drives this: it drops the
 * held building, tries the record, and falls back to NewBuilding, which also writes fresh entries.
 * Both ways go through a GenBuildingGo overload and PopBuilding, which sets atkTargetBuildingGo
 * before InitData runs. CurrentProgress later serializes the progress of that held building.
 */
#include "battle/BuildingModule.h"

#include "battle/BuildingGo.h"
#include "battle/BuildingStore.h"
#include "battle/SceneManager.h"
#include "core/app/GameConfig.h"
#include "core/log/Log.h"
#include "core/log/Text.h"
#include "core/pool/PoolHelper.h"
#include "data/player/UserInfo.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"

using BaseFramework::Format;

BuildingSerialData BuildingModule::GetSerialData(const std::string& key) {
    // Unlike BuildingStore::ReadEntry, this keeps no backup of a bad entry; the exception goes
    // straight to the caller.
    return BaseFramework::SerializeUtil::Deserialize<BuildingSerialData>(engine::KeyValueStore::Default().GetString(key));
}

void BuildingModule::LoadSceneBuildData() {
    if (BuildingGo* held = atkTargetBuildingGo.Get()) held->GetWorld().Destroy(held->GetSceneObject());
    atkTargetBuildingGo.Reset();
    const std::shared_ptr<SceneData>& sceneData = SceneManager::locationSceneData;
    const std::int32_t scene = sceneData->sceneID;
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    BuildingGo* building = nullptr;
    // A missing flag reads as 0 and leads to a new building, whatever the data entry holds.
    if (store.GetInt(BuildingStore::FlagKey(scene), 0) > 0) {
        BuildingSerialData record;
        if (BuildingStore::ReadEntry(BuildingStore::DataKey(scene), record) == BuildingStore::EntryState::Read) {
            try {
                // If InitData throws, this assignment never happens, but PopBuilding has already
                // set atkTargetBuildingGo, which is how the handler finds the object to destroy.
                building = GenBuildingGo(sceneData, record);
            } catch (const BuildingStore::UnreadableEntry&) {
                // Its text is kept aside already; the half-restored object is not reused.
                if (BuildingGo* broken = atkTargetBuildingGo.Get()) broken->GetWorld().Destroy(broken->GetSceneObject());
                atkTargetBuildingGo.Reset();
                building = nullptr;
            }
        }
    }
    // Still null when the flag is unset, the record is absent or unreadable, or a fragment entry
    // failed during the restore.
    if (!building) building = NewBuilding(sceneData);
    atkTargetBuildingGo = building;
}

BuildingGo* BuildingModule::NewBuilding(const std::shared_ptr<SceneData>& sceneData) {
    const std::int32_t scene = sceneData->sceneID;
    UserInfo::instance().ClearCollectedNum();
    // Built before the cleanup because linkNodes supplies the part and fragment indices of the
    // keys to delete.
    BuildingGo* building = GenBuildingGo(sceneData);
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // Damage left from an earlier record of this scene would hide fragments at the next restore.
    for (std::size_t p = 0; p < building->linkNodes.size(); ++p)
        for (std::size_t i = 0; i < building->linkNodes[p].nodes.size(); ++i)
            store.DeleteKey(BuildingStore::FragmentKey(scene, static_cast<std::int32_t>(p), static_cast<std::int32_t>(i)));
    store.SetString(BuildingStore::DataKey(scene), BaseFramework::SerializeUtil::SerializeToString(building->buildingSerialData));
    // Set after the record is written, so a first-time flag never announces a record that is not
    // there yet.
    store.SetInt(BuildingStore::FlagKey(scene), 1);
    return building;
}

BuildingGo* BuildingModule::PopBuilding(const std::shared_ptr<SceneData>& sceneData) {
    // One pool per scene: sceneID 3 uses "BuildingGo3".
    const std::string name = Format("BuildingGo{0}", sceneData->sceneID);
    BaseFramework::PoolHelper::InitPool<BuildingGo>(name, "PoolPrototype/Building");
    BuildingGo* building = BaseFramework::PoolHelper::Pop<BuildingGo>(name);
    engine::Transform* transform = building->GetTransform();
    transform->SetParent(sceneData->buildRoot.Get(), false);
    transform->SetLocalPosition(engine::Vec3::Zero());
    transform->SetLocalRotation(engine::Quat::Identity());
    transform->SetLocalScale(engine::Vec3::One());
    // Held before its InitData: its fragments reach the location's row through the module.
    atkTargetBuildingGo = building;
    return building;
}

BuildingGo* BuildingModule::GenBuildingGo(std::shared_ptr<SceneData> sceneData) {
    BuildingGo* building = PopBuilding(sceneData);
    // Moved only here, since PopBuilding still needs the pointer for the scene's ID and root.
    building->InitData(std::move(sceneData));
    building->GetSceneObject()->SetActive(true);
    return building;
}

BuildingGo* BuildingModule::GenBuildingGo(std::shared_ptr<SceneData> sceneData, const BuildingSerialData& buildingSerialData) {
    BuildingGo* building = PopBuilding(sceneData);
    building->GetSceneObject()->SetActive(true);
    // May throw UnreadableEntry, leaving the object active and held; LoadSceneBuildData cleans it
    // up.
    building->InitData(std::move(sceneData), buildingSerialData);
    return building;
}

bool BuildingModule::CurrentProgress(PlayerDataSeams::ProgressEntry& out) const {
    BuildingGo* building = atkTargetBuildingGo.Get();
    // sceneData is checked too, and out stays untouched on false.
    if (!building || !building->sceneData) return false;
    BuildingStore::DataKeyTo(out.key, building->sceneData->sceneID);
    BaseFramework::SerializeUtil::SerializeToString(building->buildingSerialData, out.text);
    return true;
}
