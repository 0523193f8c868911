#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

/// One loaded level scene and its anchor points; a child the content lacks stays absent.
class SceneData {
public:
    /// Reads the anchors ("Ground", "BuildRoot", "CatapultRoot0".."CatapultRoot4") under root.
    explicit SceneData(engine::Transform* root);

    engine::Ref<engine::Transform> root;                         ///< the cloned level scene
    engine::Ref<engine::Transform> ground;                       ///< direct child "Ground"
    engine::Ref<engine::Transform> buildRoot;                    ///< direct child "BuildRoot"
    std::array<engine::Ref<engine::Transform>, 5> catapultRoot;  ///< "CatapultRoot{i}": n−1 holds n slots
    std::int32_t sceneID = 0;     ///< the scene number (MapBean.SceneID)
    std::int32_t mapID = 0;       ///< the map of the location shown
    std::int32_t locationID = 0;  ///< the location shown
};
