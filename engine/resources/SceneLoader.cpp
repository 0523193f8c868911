#include "engine/resources/SceneLoader.h"

#include <malloc.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace engine {

SceneLoader& SceneLoader::Of(World& world) {
    // Found among live components rather than kept in a static, so each world has its own.
    for (Component* c : world.ComponentsOfExactType<SceneLoader>())
        if (!c->IsDestroying() && !c->GetSceneObject()->IsDestroying()) return *static_cast<SceneLoader*>(c);
    SceneObject* object = world.CreateObject("SceneLoader");
    world.DontDestroyOnLoad(object);
    return *object->AddComponent<SceneLoader>();
}

void SceneLoader::OnCreate() {
    _unloadListener = GetWorld().AddSceneUnloadedListener([this] { Activate(); });
}

void SceneLoader::OnDestroy() {
    GetWorld().RemoveSceneUnloadedListener(_unloadListener);
    for (auto& op : _activating) {
        if (op->_tree) GetWorld().DestroyAssetTree(op->_tree);
        op->_tree = nullptr;
    }
    _activating.clear();
}

std::string SceneLoader::GetActiveSceneName() const {
    if (!_activeName.empty() && _activeRoot) return _activeName;
    for (SceneObject* root : GetWorld().GetRoots())
        if (!root->IsPersistent() && !root->IsDestroying()) return root->GetName();
    return {};
}

bool SceneLoader::Exists(std::string_view name) const {
    static const std::string json[] = {".json"};
    return !name.empty() && GetWorld().GetResources().Resolve(std::string(SCENE_FOLDER) + std::string(name), json);
}

void SceneLoader::ReclaimUnusedMemory() {
#ifndef __EMSCRIPTEN__
    malloc_trim(0);  // a page's memory never shrinks, so there is nothing to hand back there
#endif
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name) {
    std::string path = std::string(SCENE_FOLDER) + std::string(name);
    if (name.empty() || !Resources::IsSafePath(path)) {
        EngineLog::Error("[SceneLoader] cannot load scene '" + std::string(name) + "': not a scene name");
        return nullptr;
    }
    if (!Exists(name)) {
        EngineLog::Error("[SceneLoader] cannot load scene '" + std::string(name) + "': there is no " + path +
                         ".json in content");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = std::string(name);
    GetWorld().StartRoutine(this, Load(op));
    return op;
}

void SceneLoader::Fail(SceneLoadOperation& op, const std::string& reason) {
    EngineLog::Error("[SceneLoader] cannot load scene '" + op._name + "': " + reason);
    op._failed = true;
    op._done = true;
}

// Reading and building are spread over frames, as a streamed load would be, so that progress
// is seen to move and the caller's frame is never long.
Routine SceneLoader::Load(std::shared_ptr<SceneLoadOperation> op) {
    co_await NextFrame{};
    World& world = GetWorld();
    std::string path = std::string(SCENE_FOLDER) + op->_name;
    auto text = world.GetResources().ReadFile(path + ".json");
    if (!text) {
        Fail(*op, "cannot read " + path + ".json");
        co_return;
    }
    op->_progress = 0.3f;
    co_await NextFrame{};
    try {
        LoadContext ctx;
        ctx.file = path;
        ctx.resources = &world.GetResources();
        nlohmann::json json = ParseContentJson(*text, ctx);
        op->_tree = LoadPrototypeTree(world, json, ctx);
    } catch (const ContentError& e) {
        Fail(*op, e.what());
        co_return;
    }
    op->_progress = 0.9f;
    while (!op->allowSceneActivation) co_await NextFrame{};
    // The world unloads at the end of the frame and then calls Activate.
    _activating.push_back(op);
    world.UnloadScene();
}

void SceneLoader::Activate() {
    if (_activating.empty()) return;
    auto ops = std::move(_activating);
    _activating.clear();
    World& world = GetWorld();
    // Each load replaces all scenes before it, so of several activated in one frame the last
    // one stays; the others count as activated and replaced at once.
    for (size_t i = 0; i < ops.size(); ++i) {
        SceneLoadOperation& op = *ops[i];
        if (i + 1 == ops.size()) {
            SceneObject* scene = world.Instantiate(*op._tree);
            _activeName = op._name;
            _activeRoot = scene;
        }
        world.DestroyAssetTree(op._tree);
        op._tree = nullptr;
        op._progress = 1.0f;
        op._done = true;
    }
}

}  // namespace engine
