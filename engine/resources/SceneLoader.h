#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {

class SceneLoader;

/// One asynchronous scene load. Its progress rises to 0.9 once the scene is read and built and
/// waits for activation; with activation allowed, the old scene is unloaded and the new one
/// put in place at the end of that frame, and progress becomes 1.
class SceneLoadOperation {
public:
    /// 0 to 0.9 while loading, 0.9 while activation is held, 1 once active.
    float progress() const { return _progress; }
    /// True once the scene is active, or once the load failed.
    bool isDone() const { return _done; }
    /// True when the scene could not be read or built (already logged with its reason).
    bool failed() const { return _failed; }
    const std::string& sceneName() const { return _name; }
    /// While false, a loaded scene waits at 0.9; true by default.
    bool allowSceneActivation = true;

private:
    friend class SceneLoader;
    std::string _name;
    float _progress = 0;
    bool _done = false;
    bool _failed = false;
    SceneObject* _tree = nullptr;  // the built scene, on the asset side until activation
};

/// Whole engine scenes by name: the content prototype "Scenes/" + name, instantiated at the
/// root as the active scene in place of every root object not marked to survive loads. One
/// per world, on a surviving object of its own (made on first use).
class SceneLoader final : public Behaviour {
public:
    static constexpr const char* SCENE_FOLDER = "Scenes/";

    /// The world's loader, found or made.
    static SceneLoader& Of(World& world);

    /// The active scene: the last one this loader activated while its root lives, otherwise
    /// the first root object not marked to survive loads (a scene's root is named after it).
    std::string GetActiveSceneName() const;
    /// Starts loading the scene `name` (replacing all loaded scenes once activated); nullptr,
    /// with one tagged log line, when the name is unsafe or no such scene is in content.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    /// True when content holds a scene of that name.
    bool Exists(std::string_view name) const;

    /// Gives memory no longer in use back to the system (between scenes).
    static void ReclaimUnusedMemory();

    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine Load(std::shared_ptr<SceneLoadOperation> op);
    void Fail(SceneLoadOperation& op, const std::string& reason);
    void Activate();

    int _unloadListener = 0;
    std::vector<std::shared_ptr<SceneLoadOperation>> _activating;
    std::string _activeName;
    Ref<SceneObject> _activeRoot;
};

}  // namespace engine
