/*
 * Runs a scene: it creates, clones and destroys objects, drives behaviours through their life, and
 * steps the frame. Step fixes the order in which hooks, routines and the systems' stages run, and
 * leaves destruction and scene unloading to its end. A behaviour goes through OnCreate, OnEnable
 * and OnStart, with flags on it recording what has already happened. Worlds form a linked list
 * with one of them current; Step and the destructor switch the current world for their duration.
 */
#include "engine/scene/World.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectCloner.h"

namespace engine {

void LogHookException(const Behaviour* b, const char* hook, const char* what) {
    // Either part may be missing, so each has a fallback. A typical message reads "Door.OnStart:
    // no key", with the object's path passed separately.
    std::string where = b && b->GetSceneObject() ? b->GetTransform()->GetPath() : std::string("?");
    std::string type = b && b->GetType() ? b->GetType()->name : std::string("component");
    EngineLog::Exception(type + "." + hook + ": " + what, where);
}

World::World() {
    // Links this world in as the newest and makes it current, so code run during a later setup
    // finds it through Current.
    _older = _newest;
    if (_older) _older->_newer = this;
    _newest = this;
    _current = this;
}

World::~World() {
    // Everything goes, with its destruction hooks, while this world and its systems still stand.
    World* saved = _current;
    // Destruction hooks that call Current must reach this world, even when another one is current.
    _current = this;
    // Objects go before the systems because NotifyObjectFreed calls into every system.
    _objects.FreeEverything();
    _routines.Clear();
    // Systems go last, newest first; a going system is no longer found by Get.
    while (!_systems.empty()) {
        // The entry leaves the list before the system is destroyed, so a walk over the systems
        // from its destructor does not meet it.
        SystemEntry entry = std::move(_systems.back());
        _systems.pop_back();
        _systemsByType[entry.typeId] = nullptr;
        for (auto& stage : _stages) std::erase(stage, entry.system.get());
        entry.system.reset();
    }
    if (_older) _older->_newer = _newer;
    if (_newer) _newer->_older = _older;
    if (_newest == this) _newest = _older;
    // A world made later stays current; when the current world goes, the newest one left is.
    _current = saved == this ? _newest : saved;
}

World& World::Current() {
    assert(_current && "no current world");
    return *_current;
}

World* World::CurrentOrNull() { return _current; }

ComponentRegistry& World::GetRegistry() { return ComponentRegistry::Global(); }

// --- objects --------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string_view name, Transform* parent) { return _objects.New(name, parent, false); }

SceneObject* World::CreateAssetObject(std::string_view name, Transform* parent) { return _objects.New(name, parent, true); }

// This world is a friend of Transform, so it can offer the protected copy to callers that are not.
void World::CopyLocal(const Transform& src, Transform& dst) { dst.CopyTransformFrom(src); }

void World::ReplaceTransformOf(SceneObject& object, std::unique_ptr<Transform> t) { object.ReplaceTransform(std::move(t)); }

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    // While this counter is above zero, attached components and active changes run no activation
    // hooks, so no behaviour wakes inside a half-built clone. It is a count, not a flag, so that
    // clones can nest.
    ++_constructing;
    SceneObject* clone = nullptr;
    try {
        clone = ObjectCloner::Clone(*this, original);
    } catch (...) {
        // Without this a failed clone would leave activation hooks switched off for the whole
        // world.
        --_constructing;
        throw;
    }
    --_constructing;
    if (parent) {
        if (worldPositionStays) {
            // The clone keeps the world placement the original had.
            Transform* t = clone->GetTransform();
            Vec3 p = original.GetTransform()->GetPosition();
            Quat r = original.GetTransform()->GetRotation();
            t->SetParent(parent, false);
            // Set after attaching, since SetPosition and SetRotation convert into the new parent's
            // space. Scale is not converted: the clone keeps its local scale, so its world scale
            // follows the parent.
            t->SetPosition(p);
            t->SetRotation(r);
        } else {
            clone->GetTransform()->SetParent(parent, false);
        }
    }
    // Comes after parenting, so a clone placed under an inactive parent is already inactive here
    // and its behaviours are not created yet.
    ActivateTree(clone);
    return clone;
}

void World::ActivateTree(SceneObject* root) {
    // Flags are already right at this point; only the hooks are owed. Each child makes this test
    // itself when its turn comes, so a branch switched off by an earlier hook is skipped.
    if (!root->IsActiveInHierarchy()) return;
    root->ApplyActiveChange(true);
    // Hooks may reparent or free children meanwhile: walk references from the scratch stack.
    const size_t base = _activationScratch.size();
    for (Transform* child : root->GetTransform()->GetChildren()) _activationScratch.emplace_back(child);
    const size_t end = _activationScratch.size();
    for (size_t i = base; i < end; ++i)
        if (Transform* child = _activationScratch[i].Get()) ActivateTree(child->GetSceneObject());
    _activationScratch.resize(base);
}

// The delay becomes a point in game time: at time 12 a delay of 3 gives 15. Zero or a negative
// delay passes -1 instead of a time.
void World::Destroy(Object* target, float delay) { _objects.Destroy(target, delay > 0 ? _clock.time + delay : -1.0); }

void World::DestroyImmediate(Object* target) { _objects.DestroyImmediate(target); }

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // Detached with its world placement kept, so it no longer hangs under a parent. The flag goes
    // on this object alone; its children are not marked.
    if (object->GetTransform()->GetParent()) object->GetTransform()->SetParent(nullptr, true);
    object->_persistent = true;
}

// Just a request: the unload happens at the end of Step, when that frame's hooks and stages have
// run. Repeated requests within a frame lead to one unload.
void World::UnloadScene() { _unloadRequested = true; }

int World::AddSceneUnloadedListener(std::function<void()> listener) {
    int handle = _nextListener++;
    _sceneUnloaded.emplace_back(handle, std::move(listener));
    return handle;
}

void World::RemoveSceneUnloadedListener(int handle) {
    std::erase_if(_sceneUnloaded, [handle](auto& e) { return e.first == handle; });
}

void World::NotifyObjectFreed(SceneObject& object) {
    for (SystemEntry& entry : _systems) entry.system->OnSceneObjectFreed(object);
}

// --- behaviours ------------------------------------------------------------------------------

void World::BehaviourActivated(Behaviour* b) {
    if (!b->_created) {
        // Set before the hook, so that an object switched off and on again inside OnCreate does
        // not get a second OnCreate.
        b->_created = true;
        if (b->_hooks & HOOK_CREATE) GuardHook(b, "OnCreate", [b] { b->OnCreate(); });
        // The creation hook may have destroyed or deactivated its own object.
        if (b->IsDestroying() || !b->GetSceneObject()->IsActiveInHierarchy()) return;
    }
    // The second test also covers a nested activation from OnCreate that has already enabled this
    // behaviour.
    if (!b->_enabled || b->_enabledCalled) return;
    b->_enabledCalled = true;
    _hooks.Join(b);
    // Queued on each enable until started, so one behaviour can be in the list twice; RunStarts
    // skips the second entry by its started flag.
    if (!b->_started) _pendingStart.emplace_back(b);
    if (b->_hooks & HOOK_ENABLE) GuardHook(b, "OnEnable", [b] { b->OnEnable(); });
}

void World::BehaviourDeactivated(Behaviour* b) {
    // A behaviour that did not get as far as being enabled gets no OnDisable, which keeps the two
    // hooks paired.
    if (!b->_enabledCalled) return;
    b->_enabledCalled = false;
    _hooks.Leave(b);
    if (b->_hooks & HOOK_DISABLE) GuardHook(b, "OnDisable", [b] { b->OnDisable(); });
}

void World::RunStarts() {
    // Starts requested by a start hook run in the same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i].Get();
        // One disabled before its start is dropped here, still unstarted, and the next enable
        // queues it again.
        if (!b || b->_started || !b->_enabledCalled || b->IsDestroying()) continue;
        b->_started = true;
        if (b->_hooks & HOOK_START) GuardHook(b, "OnStart", [b] { b->OnStart(); });
    }
    _pendingStart.clear();
}

void World::DispatchToObject(SceneObject& object, uint32_t hookBit, const std::function<void(Behaviour&)>& call) {
    const auto& comps = object.GetComponents();
    // The size is read anew on each round, so components added by a call are visited too.
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = comps[i]->AsBehaviour();
        if (!b || !(b->_hooks & hookBit) || !b->_enabledCalled || b->IsDestroying()) continue;
        GuardHook(b, "hook", [&] { call(*b); });
    }
}

// --- frame -----------------------------------------------------------------------------------

void World::PostAppEvent(AppEvent event) { _appEvents.push_back(event); }

void World::RunStage(Stage stage, double dt) {
    auto& systems = _stages[static_cast<size_t>(stage)];
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Tick(*this, dt);
}

void World::RunAppEvents() {
    for (size_t e = 0; e < _appEvents.size(); ++e) {
        // Copied out because a hook may post another event and make the list move; such an event
        // is handled in this same loop.
        switch (AppEvent event = _appEvents[e]) {
            case AppEvent::Pause:
            case AppEvent::Resume: {
                bool paused = event == AppEvent::Pause;
                // Set before the hooks, so they already see the new pause state on the clock.
                _clock.paused = paused;
                _hooks.Run(HookLists::PAUSE, "OnAppPause", [paused](Behaviour* b) { b->OnAppPause(paused); });
                break;
            }
            case AppEvent::FocusLost:
            case AppEvent::FocusGained: {
                bool focused = event == AppEvent::FocusGained;
                _hooks.Run(HookLists::FOCUS, "OnAppFocus", [focused](Behaviour* b) { b->OnAppFocus(focused); });
                break;
            }
            case AppEvent::Quit:
                _hooks.Run(HookLists::QUIT, "OnAppQuit", [](Behaviour* b) { b->OnAppQuit(); });
                break;
        }
    }
    _appEvents.clear();
}

void World::RunFixedSteps() {
    _fixedAccumulator += _clock.deltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from delaying a due step. With a step of 0.02, a frame of
    // 0.05 runs two and carries 0.01 over to the next frame.
    while (_fixedAccumulator + 1e-9 >= _clock.fixedDeltaTime && steps < 8) {
        _fixedAccumulator -= _clock.fixedDeltaTime;
        _clock.fixedTime += _clock.fixedDeltaTime;
        ++steps;
        _hooks.Run(HookLists::FIXED, "OnFixedUpdate", [](Behaviour* b) { b->OnFixedUpdate(); });
        RunStage(Stage::FixedStep, _clock.fixedDeltaTime);
        RunStage(Stage::Physics, _clock.fixedDeltaTime);
        RunStage(Stage::Contacts, _clock.fixedDeltaTime);
    }
    // With a step of 0.02, a frame of 0.5 runs eight steps, covering 0.16, and the remaining 0.34
    // is discarded.
    if (steps == 8) _fixedAccumulator = 0;  // far behind: drop the backlog rather than spiral
}

void World::Step(double rawDelta) {
    World* saved = _current;
    _current = this;
    // A reference, not a copy: it is bound before BeginFrame, and the stages after that call must
    // get the clock's value for this frame.
    const double& dt = _clock.deltaTime;

    RunStage(Stage::Input, 0);
    RunAppEvents();
    _clock.BeginFrame(rawDelta);
    RunStage(Stage::Clocks, dt);
    // Starts come before any update of the frame. A behaviour enabled later in the frame waits for
    // the next Step, though its update hooks may come sooner.
    RunStarts();
    RunStage(Stage::FirstFrame, dt);
    RunFixedSteps();
    _hooks.Run(HookLists::UPDATE, "OnUpdate", [](Behaviour* b) { b->OnUpdate(); });
    RunStage(Stage::Update, dt);
    _routines.Run(_clock);
    RunStage(Stage::Routines, dt);
    RunStage(Stage::Tweens, dt);
    _hooks.Run(HookLists::LATE, "OnLateUpdate", [](Behaviour* b) { b->OnLateUpdate(); });
    RunStage(Stage::LateUpdate, dt);
    if (_rendering) RunStage(Stage::Render, dt);
    // Destroys wait until after rendering, so objects due this frame still take part in the stages
    // above.
    _objects.ProcessDestroys(_clock.time, false);
    RunStage(Stage::Destroys, dt);
    if (_unloadRequested) FinishUnload();

    // Gives the current place back to the world that had it, so one world can be stepped from
    // inside another.
    _current = saved ? saved : this;
}

void World::FinishUnload() {
    _unloadRequested = false;
    _objects.UnloadScene();
    // A copy, so listeners can add or remove listeners while it is walked; one removed during the
    // walk is still called this time.
    auto listeners = _sceneUnloaded;
    for (auto& [handle, listener] : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            // A listener's standard exception is logged and the remaining listeners still run.
            EngineLog::Exception(std::string("scene unloaded listener: ") + e.what(), "");
        }
    }
}

}  // namespace engine
