/*
 * Looks up a level scene's anchors once, at construction, by exact name among the root's direct
 * children. A null root leaves all anchors empty, and the ids are filled in by
 * SceneManager::LoadScene.
 */
#include "battle/SceneData.h"

#include <string>

#include "engine/scene/SceneObject.h"

namespace {
engine::Transform* DirectChild(engine::Transform* parent, const std::string& name) {
    for (engine::Transform* child : parent->GetChildren())
        if (child->GetSceneObject()->GetName() == name) return child;
    return nullptr;
}
}  // namespace

SceneData::SceneData(engine::Transform* rootTransform) : root(rootTransform) {
    if (!rootTransform) return;
    ground = DirectChild(rootTransform, "Ground");
    buildRoot = DirectChild(rootTransform, "BuildRoot");
    for (int i = 0; i < 5; ++i) catapultRoot[i] = DirectChild(rootTransform, "CatapultRoot" + std::to_string(i));
}
