#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class ComponentRegistry;
class Resources;

/// An engine facility that runs at fixed stages of the frame (input, physics, tweens, render).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput(World&) {}                     ///< first: input and window events
    virtual void OnFixedStep(World&, float /*dt*/) {}   ///< each physics step, after the fixed hooks
    virtual void OnTweens(World&, float /*dt*/) {}      ///< after the routines
    virtual void OnRender(World&) {}                    ///< after the late hooks (not headless)
    virtual void OnSceneObjectFreed(SceneObject&) {}    ///< just before an object is freed
};

enum class AppEvent { Pause, Resume, FocusLost, FocusGained, Quit };

/// Owns every scene object, runs the frame, the routines and the deferred destroys.
/// One world is current at a time (the game's, or a test's).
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
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// An object that belongs to the asset side (prototypes): it never runs hooks.
    SceneObject* CreateAssetObject(std::string name, Transform* parent = nullptr);
    /// Clones a tree with its registered components; references inside it point into the clone.
    SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                             bool worldPositionStays = false);
    /// Marks an object or component; it is freed after this frame's updates (or after `delay`
    /// game seconds). Destroying a transform destroys its object.
    void Destroy(Object* target, float delay = 0.0f);
    /// Frees at once; not for use while the target's own hooks run.
    void DestroyImmediate(Object* target);
    /// The object (moved to the root) survives scene unloads.
    void DontDestroyOnLoad(SceneObject* object);
    /// Destroys every root object not marked to survive, then raises the scene-unloaded notice.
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
    const std::vector<Component*>& ComponentsOfExactType() const;

    const std::vector<SceneObject*>& GetRoots() const { return _roots; }
    size_t LiveObjectCount() const { return _liveObjects; }

    /// Frees a tree made with CreateAssetObject (a failed or temporary prototype).
    void DestroyAssetTree(SceneObject* root);
    /// Cloning helpers: copy local placement; swap in a transform of another kind.
    void CopyLocal(const Transform& src, Transform& dst);
    void ReplaceTransformOf(SceneObject& object, std::unique_ptr<Transform> t);

    // --- frame --------------------------------------------------------------------------
    /// Runs one frame of `rawDelta` seconds (see the frame order in World.cpp).
    void Step(float rawDelta);
    Clock& GetClock() { return _clock; }
    const Clock& GetClock() const { return _clock; }
    void PostAppEvent(AppEvent event);
    /// Render stage on or off (headless runs leave it off).
    void SetRendering(bool on) { _rendering = on; }
    bool IsRendering() const { return _rendering; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    // --- routines -----------------------------------------------------------------------
    RoutineHandle StartRoutine(Behaviour* host, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(Behaviour* host);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t LiveRoutineCount() const { return _liveRoutines; }

    // --- services -----------------------------------------------------------------------
    ComponentRegistry& GetRegistry();
    Resources& GetResources() { return *_resources; }

    /// Runs a hook body; an escaping exception is logged with the object's path and hook name.
    template <typename F>
    void Guard(Behaviour* b, const char* hook, F&& f);

    /// Calls a hook on every active behaviour of the object that overrides it.
    void DispatchToObject(SceneObject& object, uint32_t hookBit, const std::function<void(Behaviour&)>& call);

private:
    friend class SceneObject;
    friend class Behaviour;

    enum List { L_UPDATE, L_LATE, L_FIXED, L_PAUSE, L_FOCUS, L_QUIT, L_COUNT };

    SceneObject* NewObject(std::string name, Transform* parent, bool asset);
    void OnComponentAdded(Component* c);
    void OnComponentRemoved(Component* c);
    void BehaviourActivated(Behaviour* b);
    void BehaviourDeactivated(Behaviour* b);
    void AddToList(List list, Behaviour* b);
    void RemoveFromList(List list, Behaviour* b);
    template <typename F>
    void RunList(List list, const char* hook, F&& call);
    void RunStarts();
    void RunRoutines();
    void ProcessDestroys(bool all);
    void FreeObject(SceneObject* object);
    void DeleteTree(SceneObject* object);
    void ActivateTree(SceneObject* root);
    void FreeComponent(Component* c);
    void LogHookException(Behaviour* b, const char* hook, const char* what);
    static void Compact(std::vector<Behaviour*>& list, List which, size_t& holes);

    Clock _clock;
    bool _rendering = false;
    float _fixedAccumulator = 0;
    std::vector<SceneObject*> _roots;
    std::vector<std::unique_ptr<SceneObject>> _assetRoots;
    size_t _liveObjects = 0;
    std::vector<Behaviour*> _lists[L_COUNT];
    size_t _holes[L_COUNT] = {};
    int _iterating[L_COUNT] = {};
    int _constructing = 0;
    std::vector<Ref<Behaviour>> _pendingStart;
    std::vector<AppEvent> _appEvents;
    std::vector<WorldSystem*> _systems;
    std::unordered_map<std::type_index, std::vector<Component*>> _byType;

    struct PendingDestroy {
        Handle target;
        float at;  // game time; < 0: end of this frame
    };
    std::vector<PendingDestroy> _destroys;
    std::vector<PendingDestroy> _dueScratch;
    bool _unloadRequested = false;
    std::vector<std::pair<int, std::function<void()>>> _sceneUnloaded;
    int _nextListener = 1;

    struct RoutineEntry {
        Routine::Handle root{};
        Ref<Behaviour> host;
        uint32_t generation = 1;
        bool running = false;
        bool stopped = false;
    };
    std::vector<RoutineEntry> _routines;
    std::vector<uint32_t> _freeRoutineSlots;
    size_t _liveRoutines = 0;
    void DestroyRoutine(RoutineEntry& entry);

    std::unique_ptr<Resources> _resources;
    World* _previous = nullptr;
    static inline World* _current = nullptr;
    static const std::vector<Component*> EMPTY;
};

template <typename T>
T* World::FindObjectOfType() const {
    auto it = _byType.find(std::type_index(typeid(T)));
    if (it != _byType.end()) {
        for (Component* c : it->second) {
            SceneObject* o = c->GetSceneObject();
            if (!o->IsAsset() && !c->IsDestroying() && !o->IsDestroying() && o->IsActiveInHierarchy())
                return static_cast<T*>(c);
        }
    }
    for (auto& [type, list] : _byType) {
        for (Component* c : list) {
            SceneObject* o = c->GetSceneObject();
            if (o->IsAsset() || c->IsDestroying() || o->IsDestroying() || !o->IsActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    }
    return nullptr;
}

template <typename T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    for (auto& [type, list] : _byType) {
        for (Component* c : list) {
            SceneObject* o = c->GetSceneObject();
            if (o->IsAsset() || c->IsDestroying() || o->IsDestroying() || !o->IsActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
    }
}

template <typename T>
const std::vector<Component*>& World::ComponentsOfExactType() const {
    auto it = _byType.find(std::type_index(typeid(T)));
    return it == _byType.end() ? EMPTY : it->second;
}

template <typename F>
void World::Guard(Behaviour* b, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogHookException(b, hook, e.what());
    } catch (...) {
        LogHookException(b, hook, "unknown exception");
    }
}

}  // namespace engine
