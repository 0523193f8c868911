#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/HookLists.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/WorldSystem.h"

namespace engine {

class ComponentRegistry;
class Resources;

enum class AppEvent { Pause, Resume, FocusLost, FocusGained, Quit };

/// The kernel of one game world: the object store, the routine scheduler, the hook lists and
/// the systems it owns, run stage by stage each frame (see Stage). The world that steps is the
/// current one, which the static game-facing readings (Time, Input …) use.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world; asserts that there is one.
    static World& Current();
    static World* CurrentOrNull();

    // --- objects ------------------------------------------------------------------------
    /// A new active object at the root (or under parent, local values kept at identity).
    SceneObject* CreateObject(std::string_view name, Transform* parent = nullptr);
    /// An object that belongs to the asset side (prototypes): it never runs hooks.
    SceneObject* CreateAssetObject(std::string_view name, Transform* parent = nullptr);
    /// Clones a tree with its registered components; references inside it point into the clone.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool worldPositionStays = false);
    /// Marks an object or component; it is freed at this frame's destroy stage (or once `delay`
    /// game seconds have passed). Destroying a transform destroys its object.
    void Destroy(Object* target, float delay = 0.0f);
    /// Frees at once; asked from a destruction hook, right after the pass that runs the hook.
    void DestroyImmediate(Object* target);
    /// The object (moved to the root) survives scene unloads.
    void DontDestroyOnLoad(SceneObject* object);
    /// Destroys every root object not marked to survive at the end of the frame, then raises
    /// the scene-unloaded notice.
    void UnloadScene();
    /// Subscribes to the scene-unloaded notice; returns a handle for RemoveSceneUnloaded.
    int AddSceneUnloadedListener(std::function<void()> listener);
    void RemoveSceneUnloadedListener(int handle);

    /// A live, active component of exactly or derived from T among the scene objects.
    template <typename T>
    T* FindObjectOfType() const;
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    /// Live components of exactly type T (engine systems walk these).
    template <typename T>
    const std::vector<Component*>& ComponentsOfExactType() const {
        return _objects.OfExactType(std::type_index(typeid(T)));
    }

    const std::vector<SceneObject*>& GetRoots() const { return _objects.Roots(); }
    size_t LiveObjectCount() const { return _objects.LiveCount(); }

    /// Frees a tree made with CreateAssetObject (a failed or temporary prototype).
    void DestroyAssetTree(SceneObject* root) { _objects.DestroyAssetTree(root); }
    /// Cloning helpers: copy local placement; swap in a transform of another kind.
    void CopyLocal(const Transform& src, Transform& dst);
    void ReplaceTransformOf(SceneObject& object, std::unique_ptr<Transform> t);

    // --- systems ------------------------------------------------------------------------
    /// Makes a system owned by this world and runs it at `stage` from the next frame on; its
    /// constructor gets the world first when it takes one. One system per type.
    template <typename T, typename... Args>
    T& Add(Stage stage, Args&&... args);
    /// Makes a part owned by this world that runs at no stage (a service, like the resources).
    template <typename T, typename... Args>
    T& Own(Args&&... args);
    /// The system of type T, or nullptr.
    template <typename T>
    T* Get() const {
        const uint32_t id = detail::SystemTypeId<T>();
        return id < _systemsByType.size() ? static_cast<T*>(_systemsByType[id]) : nullptr;
    }

    // --- frame --------------------------------------------------------------------------
    /// Runs one frame of `rawDelta` seconds, stage by stage.
    void Step(double rawDelta);
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    void PostAppEvent(AppEvent event);
    /// The render stage on or off (a minimised window draws nothing).
    void SetRendering(bool on) { _rendering = on; }
    bool IsRendering() const { return _rendering; }

    // --- routines -----------------------------------------------------------------------
    RoutineHandle StartRoutine(Behaviour* host, Routine routine) { return _routines.Start(host, std::move(routine)); }
    void StopRoutine(RoutineHandle handle) { _routines.Stop(handle); }
    void StopAllRoutines(Behaviour* host) { _routines.StopAll(host); }
    bool IsRoutineRunning(RoutineHandle handle) const { return _routines.IsRunning(handle); }
    size_t LiveRoutineCount() const { return _routines.LiveCount(); }

    // --- parts and services -------------------------------------------------------------
    ObjectStore& Objects() { return _objects; }
    RoutineScheduler& Routines() { return _routines; }
    ComponentRegistry& GetRegistry();
    /// The world's resource database (engine/resources), made on first use.
    Resources& GetResources();

    /// Runs a hook body; an escaping exception is logged with the object's path and hook name.
    template <typename F>
    void Guard(Behaviour* b, const char* hook, F&& f) {
        GuardHook(b, hook, std::forward<F>(f));
    }
    /// Calls a hook on every active behaviour of the object that overrides it.
    void DispatchToObject(SceneObject& object, uint32_t hookBit, const std::function<void(Behaviour&)>& call);

    // --- kernel plumbing (scene objects and the object store) ---------------------------
    void BehaviourActivated(Behaviour* b);
    void BehaviourDeactivated(Behaviour* b);
    /// Tells the systems that an object is about to be freed.
    void NotifyObjectFreed(SceneObject& object);
    /// The scratch stack that activation walks use (each level its own range).
    std::vector<Ref<Transform>>& ActivationScratch() { return _activationScratch; }

private:
    friend class SceneObject;

    void RunStage(Stage stage, double dt);
    void RunAppEvents();
    void RunStarts();
    void RunFixedSteps();
    void FinishUnload();
    void ActivateTree(SceneObject* root);

    struct SystemEntry {
        std::unique_ptr<WorldSystem> system;
        uint32_t typeId;
    };

    Clock _clock;
    bool _rendering = true;
    double _fixedAccumulator = 0;
    int _constructing = 0;
    ObjectStore _objects{*this};
    RoutineScheduler _routines;
    HookLists _hooks;
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<AppEvent> _appEvents;
    std::vector<SystemEntry> _systems;                    // owned, in the order added
    std::vector<WorldSystem*> _stages[static_cast<size_t>(Stage::COUNT)];
    std::vector<WorldSystem*> _systemsByType;             // by detail::SystemTypeId
    std::vector<Ref<Transform>> _activationScratch;
    bool _unloadRequested = false;
    std::vector<std::pair<int, std::function<void()>>> _sceneUnloaded;
    int _nextListener = 1;

    // Live worlds, oldest to newest, so that the current one never points at a world that went.
    World* _older = nullptr;
    World* _newer = nullptr;
    static inline World* _newest = nullptr;
    static inline World* _current = nullptr;
};

template <typename T, typename... Args>
T& World::Add(Stage stage, Args&&... args) {
    const uint32_t id = detail::SystemTypeId<T>();
    if (id < _systemsByType.size() && _systemsByType[id]) return *static_cast<T*>(_systemsByType[id]);
    T& system = Own<T>(std::forward<Args>(args)...);
    _stages[static_cast<size_t>(stage)].push_back(&system);
    return system;
}

template <typename T, typename... Args>
T& World::Own(Args&&... args) {
    static_assert(std::is_base_of_v<WorldSystem, T>);
    const uint32_t id = detail::SystemTypeId<T>();
    if (id < _systemsByType.size() && _systemsByType[id]) return *static_cast<T*>(_systemsByType[id]);
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&, Args...>)
        made = std::make_unique<T>(*this, std::forward<Args>(args)...);
    else
        made = std::make_unique<T>(std::forward<Args>(args)...);
    T& system = *made;
    if (_systemsByType.size() <= id) _systemsByType.resize(id + 1, nullptr);
    _systemsByType[id] = &system;
    _systems.push_back({std::move(made), id});
    return system;
}

template <typename T>
T* World::FindObjectOfType() const {
    auto visible = [](const Component* c) {
        const SceneObject* o = c->GetSceneObject();
        return !o->IsAsset() && !c->IsDestroying() && !o->IsDestroying() && o->IsActiveInHierarchy();
    };
    for (Component* c : ComponentsOfExactType<T>())
        if (visible(c)) return static_cast<T*>(c);
    for (auto& [type, list] : _objects.ByType()) {
        for (Component* c : list) {
            if (!visible(c)) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    }
    return nullptr;
}

template <typename T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (auto& [type, list] : _objects.ByType()) {
        for (Component* c : list) {
            SceneObject* o = c->GetSceneObject();
            if (o->IsAsset() || c->IsDestroying() || o->IsDestroying() || !o->IsActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
}

}  // namespace engine
