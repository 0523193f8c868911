#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

const std::vector<Component*> World::EMPTY;

World::World() : _resources(std::make_unique<Resources>(*this)) {
    _previous = _current;
    _current = this;
}

World::~World() {
    // Everything goes, with its destruction hooks, while this world is still current.
    World* saved = _current;
    _current = this;
    while (!_roots.empty()) FreeObject(_roots.back());
    for (auto& entry : _routines)
        if (entry.root) DestroyRoutine(entry);
    _resources.reset();
    while (!_assetRoots.empty()) {
        SceneObject* root = _assetRoots.back().release();
        _assetRoots.pop_back();
        DeleteTree(root);
    }
    _current = saved == this ? _previous : saved;
}

World& World::Current() {
    assert(_current && "no current world");
    return *_current;
}

World* World::CurrentOrNull() { return _current; }

ComponentRegistry& World::GetRegistry() { return ComponentRegistry::Global(); }

// --- objects --------------------------------------------------------------------------------

SceneObject* World::NewObject(std::string name, Transform* parent, bool asset) {
    auto* object = new SceneObject(*this, std::move(name), asset);
    if (asset) {
        if (!parent) _assetRoots.emplace_back(object);
    } else {
        ++_liveObjects;
        OnComponentAdded(object->GetTransform());
        _roots.push_back(object);
    }
    if (parent) object->GetTransform()->SetParent(parent, false);
    return object;
}

SceneObject* World::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

SceneObject* World::CreateAssetObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

namespace {
struct CloneBuilder {
    World& world;
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;

    SceneObject* Clone(const SceneObject& src, Transform* parent) {
        SceneObject* dst = world.CreateObject(src.GetName(), nullptr);
        dst->SetTag(src.GetTag());
        dst->SetLayer(src.GetLayer());
        const Transform* st = src.GetTransform();
        ctx.map[&src] = dst;
        const auto& comps = src.GetComponents();
        for (size_t i = 0; i < comps.size(); ++i) {
            const Component* sc = comps[i].get();
            if (sc->IsDestroying()) continue;
            const ComponentType* type = sc->GetType();
            if (i == 0) {
                if (type && typeid(*sc) != typeid(Transform)) {
                    std::unique_ptr<Component> made = ComponentRegistry::Global().Create(*type);
                    auto* t = dynamic_cast<Transform*>(made.get());
                    if (t) {
                        made.release();
                        world.ReplaceTransformOf(*dst, std::unique_ptr<Transform>(t));
                    }
                }
                Transform* dt = dst->GetTransform();
                world.CopyLocal(*st, *dt);
                ctx.map[sc] = dt;
                pairs.emplace_back(sc, dt);
                continue;
            }
            if (!type || !type->factory) {
                EngineLog::Error("Instantiate: " + st->GetPath() + " has a component of an unregistered type; it is left out of the clone");
                continue;
            }
            std::unique_ptr<Component> made = ComponentRegistry::Global().Create(*type);
            Component* dc = dst->AddComponent(std::move(made), type->hooks);
            ctx.map[sc] = dc;
            pairs.emplace_back(sc, dc);
            if (auto* sb = dynamic_cast<const Behaviour*>(sc)) static_cast<Behaviour*>(dc)->SetEnabled(sb->IsEnabled());
        }
        if (parent) dst->GetTransform()->SetParent(parent, false);
        for (Transform* child : st->GetChildren()) Clone(*child->GetSceneObject(), dst->GetTransform());
        dst->SetActive(src.IsActiveSelf());
        return dst;
    }

    void CopyFields() {
        for (auto& [src, dst] : pairs) {
            const ComponentType* type = src->GetType();
            if (!type) continue;
            for (const FieldInfo& f : type->fields) f.copy(*src, *dst, ctx);
        }
    }
};
}  // namespace

void World::DestroyAssetTree(SceneObject* root) {
    if (!root || !root->IsAsset()) return;
    if (Transform* parent = root->GetTransform()->GetParent()) {
        std::erase(parent->_children, root->GetTransform());
    } else {
        for (auto it = _assetRoots.begin(); it != _assetRoots.end(); ++it) {
            if (it->get() == root) {
                it->release();
                _assetRoots.erase(it);
                break;
            }
        }
    }
    DeleteTree(root);
}

void World::CopyLocal(const Transform& src, Transform& dst) { dst.CopyTransformFrom(src); }

void World::ReplaceTransformOf(SceneObject& object, std::unique_ptr<Transform> t) { object.ReplaceTransform(std::move(t)); }

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    ++_constructing;
    CloneBuilder builder{*this, {}, {}};
    SceneObject* clone = nullptr;
    try {
        clone = builder.Clone(original, nullptr);
        builder.CopyFields();
    } catch (...) {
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
            t->SetPosition(p);
            t->SetRotation(r);
        } else {
            clone->GetTransform()->SetParent(parent, false);
        }
    }
    ActivateTree(clone);
    return clone;
}

void World::ActivateTree(SceneObject* root) {
    if (!root->IsActiveInHierarchy()) return;
    root->ApplyActiveChange(true);
    std::vector<Transform*> children = root->GetTransform()->GetChildren();
    for (Transform* child : children) ActivateTree(child->GetSceneObject());
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* t = dynamic_cast<Transform*>(target)) target = t->GetSceneObject();
    if (delay > 0) {
        _destroys.push_back({target->GetHandle(), _clock.time + delay});
        return;
    }
    if (target->_destroying) return;
    target->_destroying = true;
    _destroys.push_back({target->GetHandle(), -1.0f});
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* t = dynamic_cast<Transform*>(target)) target = t->GetSceneObject();
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        if (o->IsAsset()) return;
        FreeObject(o);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        FreeComponent(c);
    }
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->GetTransform()->GetParent()) object->GetTransform()->SetParent(nullptr, true);
    object->_persistent = true;
}

void World::UnloadScene() { _unloadRequested = true; }

int World::AddSceneUnloadedListener(std::function<void()> listener) {
    int handle = _nextListener++;
    _sceneUnloaded.emplace_back(handle, std::move(listener));
    return handle;
}

void World::RemoveSceneUnloadedListener(int handle) {
    std::erase_if(_sceneUnloaded, [handle](auto& e) { return e.first == handle; });
}

void World::OnComponentAdded(Component* c) {
    if (c->GetSceneObject()->IsAsset()) return;
    auto& list = _byType[std::type_index(typeid(*c))];
    c->_typeListIndex = static_cast<int>(list.size());
    list.push_back(c);
}

void World::OnComponentRemoved(Component* c) {
    if (c->_typeListIndex < 0) return;
    auto it = _byType.find(std::type_index(typeid(*c)));
    if (it == _byType.end()) return;
    auto& list = it->second;
    size_t index = static_cast<size_t>(c->_typeListIndex);
    if (index < list.size() && list[index] == c) {
        list[index] = list.back();
        list[index]->_typeListIndex = static_cast<int>(index);
        list.pop_back();
    }
    c->_typeListIndex = -1;
}

// --- behaviours ------------------------------------------------------------------------------

void World::BehaviourActivated(Behaviour* b) {
    if (!b->_created) {
        b->_created = true;
        if (b->_hooks & HOOK_CREATE) Guard(b, "OnCreate", [b] { b->OnCreate(); });
        // The creation hook may have destroyed or deactivated its own object.
        if (b->IsDestroying() || !b->GetSceneObject()->IsActiveInHierarchy()) return;
    }
    if (!b->_enabled || b->_enabledCalled) return;
    b->_enabledCalled = true;
    if (b->_hooks & HOOK_UPDATE) AddToList(L_UPDATE, b);
    if (b->_hooks & HOOK_LATE_UPDATE) AddToList(L_LATE, b);
    if (b->_hooks & HOOK_FIXED_UPDATE) AddToList(L_FIXED, b);
    if (b->_hooks & HOOK_APP_PAUSE) AddToList(L_PAUSE, b);
    if (b->_hooks & HOOK_APP_FOCUS) AddToList(L_FOCUS, b);
    if (b->_hooks & HOOK_APP_QUIT) AddToList(L_QUIT, b);
    if (!b->_started) _pendingStart.emplace_back(b);
    if (b->_hooks & HOOK_ENABLE) Guard(b, "OnEnable", [b] { b->OnEnable(); });
}

void World::BehaviourDeactivated(Behaviour* b) {
    if (!b->_enabledCalled) return;
    b->_enabledCalled = false;
    for (int l = 0; l < L_COUNT; ++l) RemoveFromList(static_cast<List>(l), b);
    if (b->_hooks & HOOK_DISABLE) Guard(b, "OnDisable", [b] { b->OnDisable(); });
}

void World::AddToList(List list, Behaviour* b) {
    if (b->_dispatchIndex[list] >= 0) return;
    b->_dispatchIndex[list] = static_cast<int>(_lists[list].size());
    _lists[list].push_back(b);
}

void World::RemoveFromList(List list, Behaviour* b) {
    int index = b->_dispatchIndex[list];
    if (index < 0) return;
    _lists[list][static_cast<size_t>(index)] = nullptr;
    b->_dispatchIndex[list] = -1;
    ++_holes[list];
    if (_iterating[list] == 0) Compact(_lists[list], list, _holes[list]);
}

void World::Compact(std::vector<Behaviour*>& list, List which, size_t& holes) {
    if (holes == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        b->_dispatchIndex[which] = static_cast<int>(out);
        list[out++] = b;
    }
    list.resize(out);
    holes = 0;
}

template <typename F>
void World::RunList(List list, const char* hook, F&& call) {
    auto& entries = _lists[list];
    ++_iterating[list];
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = entries[i];
        // Frame hooks wait for the first-frame hook; application events reach every enabled one.
        if (!b || (list <= L_FIXED && !b->_started && (b->_hooks & HOOK_START))) continue;
        try {
            call(b);
        } catch (const std::exception& e) {
            LogHookException(b, hook, e.what());
        } catch (...) {
            LogHookException(b, hook, "unknown exception");
        }
    }
    if (--_iterating[list] == 0) Compact(entries, list, _holes[list]);
}

void World::RunStarts() {
    // Starts requested by a start hook run in the same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Behaviour* b = _pendingStart[i].Get();
        if (!b || b->_started || !b->_enabledCalled || b->IsDestroying()) continue;
        b->_started = true;
        if (b->_hooks & HOOK_START) Guard(b, "OnStart", [b] { b->OnStart(); });
    }
    _pendingStart.clear();
}

void World::DispatchToObject(SceneObject& object, uint32_t hookBit, const std::function<void(Behaviour&)>& call) {
    const auto& comps = object.GetComponents();
    for (size_t i = 0; i < comps.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(comps[i].get());
        if (!b || !(b->_hooks & hookBit) || !b->_enabledCalled || b->IsDestroying()) continue;
        Guard(b, "hook", [&] { call(*b); });
    }
}

void World::LogHookException(Behaviour* b, const char* hook, const char* what) {
    std::string where = b && b->GetSceneObject() ? b->GetTransform()->GetPath() : std::string("?");
    std::string type = b && b->GetType() ? b->GetType()->name : std::string("component");
    EngineLog::Exception(std::string(type) + "." + hook + ": " + what, where);
}

// --- frame -----------------------------------------------------------------------------------

void World::PostAppEvent(AppEvent event) { _appEvents.push_back(event); }

void World::AddSystem(WorldSystem* system) {
    if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) { std::erase(_systems, system); }

void World::Step(float rawDelta) {
    World* saved = _current;
    _current = this;

    // 1. Input and application events.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnInput(*this);
    for (size_t e = 0; e < _appEvents.size(); ++e) {
        AppEvent event = _appEvents[e];
        switch (event) {
            case AppEvent::Pause:
            case AppEvent::Resume: {
                bool paused = event == AppEvent::Pause;
                _clock.paused = paused;
                RunList(L_PAUSE, "OnAppPause", [paused](Behaviour* b) { b->OnAppPause(paused); });
                break;
            }
            case AppEvent::FocusLost:
            case AppEvent::FocusGained: {
                bool focused = event == AppEvent::FocusGained;
                RunList(L_FOCUS, "OnAppFocus", [focused](Behaviour* b) { b->OnAppFocus(focused); });
                break;
            }
            case AppEvent::Quit:
                RunList(L_QUIT, "OnAppQuit", [](Behaviour* b) { b->OnAppQuit(); });
                break;
        }
    }
    _appEvents.clear();

    // 2. Clocks.
    _clock.BeginFrame(rawDelta);

    // 3. First-frame hooks.
    RunStarts();

    // 4. Fixed physics steps.
    _fixedAccumulator += _clock.deltaTime;
    int steps = 0;
    while (_fixedAccumulator >= _clock.fixedDeltaTime && steps < 8) {
        _fixedAccumulator -= _clock.fixedDeltaTime;
        _clock.fixedTime += _clock.fixedDeltaTime;
        ++steps;
        RunList(L_FIXED, "OnFixedUpdate", [](Behaviour* b) { b->OnFixedUpdate(); });
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(*this, _clock.fixedDeltaTime);
    }
    if (steps == 8) _fixedAccumulator = 0;  // far behind: drop the backlog rather than spiral

    // 5. Per-frame hooks.
    RunList(L_UPDATE, "OnUpdate", [](Behaviour* b) { b->OnUpdate(); });

    // 6. Routines.
    RunRoutines();

    // 7. Tweens.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnTweens(*this, _clock.deltaTime);

    // 8. Late per-frame hooks.
    RunList(L_LATE, "OnLateUpdate", [](Behaviour* b) { b->OnLateUpdate(); });

    // 9. Render.
    if (_rendering)
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnRender(*this);

    // 10. Deferred destroys, then a requested scene unload.
    ProcessDestroys(false);
    if (_unloadRequested) {
        _unloadRequested = false;
        std::vector<SceneObject*> doomed;
        for (SceneObject* root : _roots)
            if (!root->_persistent) doomed.push_back(root);
        for (SceneObject* root : doomed) {
            if (ObjectTable::Resolve(root->GetHandle()) == root) FreeObject(root);
        }
        auto listeners = _sceneUnloaded;
        for (auto& [handle, listener] : listeners) {
            try {
                listener();
            } catch (const std::exception& e) {
                EngineLog::Exception(std::string("scene unloaded listener: ") + e.what(), "");
            }
        }
    }

    _current = saved ? saved : this;
}

void World::ProcessDestroys(bool all) {
    // Destruction hooks may destroy more; those due now go in the same pass.
    for (int round = 0; round < 16 && !_destroys.empty(); ++round) {
        // Split in place into what is due now and what waits; the scratch list keeps its memory.
        std::vector<PendingDestroy>& due = _dueScratch;
        due.clear();
        size_t kept = 0;
        for (const PendingDestroy& d : _destroys) {
            if (all || d.at < 0 || _clock.time >= d.at)
                due.push_back(d);
            else
                _destroys[kept++] = d;
        }
        _destroys.resize(kept);
        if (due.empty()) break;
        for (const PendingDestroy& d : due) {
            Object* target = ObjectTable::Resolve(d.target);
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                if (!o->IsAsset()) FreeObject(o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                if (dynamic_cast<Transform*>(c))
                    FreeObject(c->GetSceneObject());
                else
                    FreeComponent(c);
            }
        }
    }
}

void World::FreeComponent(Component* c) {
    SceneObject* object = c->GetSceneObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        BehaviourDeactivated(b);
        StopAllRoutines(b);
        if (b->_created && (b->_hooks & HOOK_DESTROY)) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    c->OnDetached();
    OnComponentRemoved(c);
    auto& comps = object->_components;
    for (size_t i = 1; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            comps.erase(comps.begin() + static_cast<long>(i));
            break;
        }
    }
}

void World::FreeObject(SceneObject* object) {
    // Hooks first, over the whole subtree, while everything is still in place.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        const auto& children = o->GetTransform()->GetChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->GetSceneObject());
    }
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (SceneObject* o : order) {
        o->_destroying = true;
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            c->_destroying = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                BehaviourDeactivated(b);
                StopAllRoutines(b);
            }
        }
    }
    for (SceneObject* o : order) {
        for (size_t i = 0; i < o->_components.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(o->_components[i].get()))
                if (b->_created && (b->_hooks & HOOK_DESTROY)) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }
    // A destruction hook may have freed part of the tree already (DestroyImmediate).
    if (!refs.front()) return;
    for (SceneObject* o : order) {
        for (auto& c : o->_components) {
            c->OnDetached();
            OnComponentRemoved(c.get());
        }
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnSceneObjectFreed(*o);
    }
    Transform* t = object->GetTransform();
    if (Transform* parent = t->GetParent()) {
        std::erase(parent->_children, t);
        t->_parent = nullptr;
    } else {
        std::erase(_roots, object);
    }
    _liveObjects -= order.size();
    DeleteTree(object);
}

void World::DeleteTree(SceneObject* object) {
    Transform* t = object->GetTransform();
    std::vector<Transform*> children = std::move(t->_children);
    t->_children.clear();
    for (Transform* child : children) DeleteTree(child->GetSceneObject());
    delete object;
}

// --- routines --------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Behaviour* host, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t slot;
    if (!_freeRoutineSlots.empty()) {
        slot = _freeRoutineSlots.back();
        _freeRoutineSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_routines.size());
        _routines.push_back({});
    }
    RoutineEntry& e = _routines[slot];
    e.root = h;
    e.host = host;
    e.running = true;
    e.stopped = false;
    ++_liveRoutines;
    RoutineHandle handle{slot, e.generation};
    h.resume();  // the first part runs now
    RoutineEntry& after = _routines[slot];  // the vector may have grown
    after.running = false;
    if (after.stopped || after.root.promise().done) {
        if (after.root.promise().error) {
            try {
                std::rethrow_exception(after.root.promise().error);
            } catch (const std::exception& ex) {
                LogHookException(host, "routine", ex.what());
            } catch (...) {
                LogHookException(host, "routine", "unknown exception");
            }
        }
        DestroyRoutine(after);
    }
    return handle;
}

void World::DestroyRoutine(RoutineEntry& entry) {
    if (!entry.root) return;
    Routine::Handle h = entry.root;
    entry.root = {};
    entry.host.Reset();
    entry.stopped = false;
    entry.running = false;
    ++entry.generation;
    if (entry.generation == 0) entry.generation = 1;
    --_liveRoutines;
    _freeRoutineSlots.push_back(static_cast<uint32_t>(&entry - _routines.data()));
    h.destroy();
}

void World::StopRoutine(RoutineHandle handle) {
    if (!handle || handle.slot >= _routines.size()) return;
    RoutineEntry& e = _routines[handle.slot];
    if (e.generation != handle.generation || !e.root) return;
    if (e.running)
        e.stopped = true;  // freed once it suspends
    else
        DestroyRoutine(e);
}

void World::StopAllRoutines(Behaviour* host) {
    for (size_t i = 0; i < _routines.size(); ++i) {
        RoutineEntry& e = _routines[i];
        if (!e.root || e.host.Get() != host) continue;
        if (e.running)
            e.stopped = true;
        else
            DestroyRoutine(e);
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= _routines.size()) return false;
    const RoutineEntry& e = _routines[handle.slot];
    return e.generation == handle.generation && e.root && !e.stopped;
}

void World::RunRoutines() {
    const size_t count = _routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (!_routines[i].root) continue;
        if (_routines[i].stopped || !_routines[i].host) {
            DestroyRoutine(_routines[i]);
            continue;
        }
        Routine::Handle leaf = _routines[i].root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::Wait::None: ready = true; break;
            case Routine::Wait::Frame: ready = _clock.frameCount > p.frame; break;
            case Routine::Wait::Seconds:
                // A sum of float frame steps lands a hair short of a whole number of seconds.
                ready = _clock.time + 1e-4f >= p.until;
                break;
            case Routine::Wait::Until:
                try {
                    ready = _clock.frameCount > p.frame && p.predicate && p.predicate();
                } catch (const std::exception& ex) {
                    LogHookException(_routines[i].host.Get(), "routine wait", ex.what());
                    DestroyRoutine(_routines[i]);
                    continue;
                }
                break;
            case Routine::Wait::Instruction: ready = !p.instruction || !p.instruction->KeepWaiting(); break;
            case Routine::Wait::Child: ready = false; break;
        }
        if (!ready) continue;
        p.wait = Routine::Wait::None;
        p.predicate = nullptr;
        p.instruction = nullptr;
        _routines[i].running = true;
        leaf.resume();
        RoutineEntry& e = _routines[i];
        e.running = false;
        if (e.stopped || e.root.promise().done) {
            if (e.root.promise().error) {
                try {
                    std::rethrow_exception(e.root.promise().error);
                } catch (const std::exception& ex) {
                    LogHookException(e.host.Get(), "routine", ex.what());
                } catch (...) {
                    LogHookException(e.host.Get(), "routine", "unknown exception");
                }
            }
            DestroyRoutine(e);
        }
    }
}

}  // namespace engine
