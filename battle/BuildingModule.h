#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "battle/BuildingSerialData.h"
#include "battle/SceneData.h"
#include "core/singleton/Singleton.h"
#include "data/player/PlayerDataSeams.h"
#include "engine/scene/Ref.h"

class BuildingGo;

/// Makes and holds the building of the current location, and keeps its storage entries.
class BuildingModule final : public BaseFramework::Singleton<BuildingModule> {
public:
    engine::Ref<BuildingGo> atkTargetBuildingGo;  ///< the building of the current location

    /// Shows the current scene's building: new (record and flag written) or restored. A record
    /// or fragment entry that cannot be read is kept aside and the building starts afresh.
    void LoadSceneBuildData();
    /// A new building from its prototype "BuildingGo{scene}" under the scene's BuildRoot.
    BuildingGo* GenBuildingGo(std::shared_ptr<SceneData> sceneData);
    /// A restored building.
    BuildingGo* GenBuildingGo(std::shared_ptr<SceneData> sceneData, const BuildingSerialData& buildingSerialData);
    /// The record stored under key; throws FormatError when it cannot be read.
    static BuildingSerialData GetSerialData(const std::string& key);
    /// The serialized progress of the held building under its scene's key (BuildingStore::DataKey,
    /// where LoadSceneBuildData reads it) into out, reusing its texts; false while no building is
    /// held (the counters' save writes it).
    bool CurrentProgress(PlayerDataSeams::ProgressEntry& out) const;

private:
    friend class BaseFramework::Singleton<BuildingModule>;
    BuildingModule() = default;
    BuildingGo* NewBuilding(const std::shared_ptr<SceneData>& sceneData);
    BuildingGo* PopBuilding(const std::shared_ptr<SceneData>& sceneData);
};

