/*
 * Creates, indexes and frees the objects of a world. Destroy requests wait as handles until
 * ProcessDestroys resolves them, while immediate ones go to Free at once unless a pass is running.
 * A pass over a subtree runs the hooks first, then unlinks the objects from the indexes and the
 * hierarchy, and then releases them for New to recycle. Asset trees take a separate path that
 * deletes them without hooks.
 */
#include "engine/scene/ObjectStore.h"

#include <algorithm>
#include <typeinfo>

#include "engine/scene/HookGuard.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_NO_OBJECT_REUSE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_NO_OBJECT_REUSE 1
#endif
#endif

namespace engine {
namespace {
// OfExactType returns a reference, so a type without an entry needs a list that outlives the call.
const std::vector<Component*> EMPTY;
#ifdef ENGINE_NO_OBJECT_REUSE
// With 0, the size test in Release does not hold for any object, and each one is deleted.
constexpr size_t KEPT_OBJECTS = 0;  // every freed object goes, so the sanitizer sees stale use
#else
constexpr size_t KEPT_OBJECTS = 4096;
#endif
}  // namespace

ObjectStore::~ObjectStore() { FreeEverything(); }

SceneObject* ObjectStore::New(std::string_view name, Transform* parent, bool asset) {
    SceneObject* object;
    // The asset flag is given to the constructor and not to Revive, so assets are made new.
    if (!asset && !_spare.empty()) {
        object = _spare.back();
        _spare.pop_back();
        object->Revive(name);
    } else {
        object = new SceneObject(_world, name, asset);
    }
    if (asset) {
        // A root asset is owned by this list; a nested one is reached and deleted through its
        // parent.
        if (!parent) _assetRoots.emplace_back(object);
    } else {
        ++_live;
        OnComponentAdded(object->GetTransform());
        // A live object starts as a root, even when a parent is given; OnParentChanged takes it
        // off the list when the parent is set.
        _roots.push_back(object);
    }
    if (parent) object->GetTransform()->SetParent(parent, false);
    return object;
}

void ObjectStore::Destroy(Object* target, double at) {
    if (!target) return;
    // A transform does not go without its object, so the request is turned into one for the whole
    // object.
    if (auto* t = dynamic_cast<Transform*>(target)) target = t->GetSceneObject();
    // A timed request does not set the destroying flag, and several may wait for one target. With
    // requests at 5.0 and 3.0, the one at 3.0 frees the object and the other later resolves to
    // null.
    if (at >= 0) {
        _destroys.push_back({target->GetHandle(), at});
        return;
    }
    // The flag keeps a second untimed request from queueing the target again.
    if (target->_destroying) return;
    target->_destroying = true;
    _destroys.push_back({target->GetHandle(), -1.0});
}

void ObjectStore::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* t = dynamic_cast<Transform*>(target)) target = t->GetSceneObject();
    if (auto* o = dynamic_cast<SceneObject*>(target); o && o->IsAsset()) return;
    if (_freeDepth > 0) {
        // A hook of the running pass asked: freeing now would pull objects out from under the
        // pass, so the target goes right after it.
        target->_destroying = true;
        _immediateQueue.push_back(target->GetHandle());
        return;
    }
    Free(target);
}

void ObjectStore::Free(Object* target) {
    // While the depth is above zero, DestroyImmediate queues its target instead of freeing it.
    ++_freeDepth;
    if (auto* o = dynamic_cast<SceneObject*>(target))
        FreePass(o);
    else if (auto* c = dynamic_cast<Component*>(target))
        FreeComponent(c);
    // Walked by index with the size read anew, because the passes started here can append to the
    // queue.
    for (size_t i = 0; i < _immediateQueue.size(); ++i) {
        Object* next = ObjectTable::Resolve(_immediateQueue[i]);
        if (!next) continue;  // went with an earlier pass
        if (auto* o = dynamic_cast<SceneObject*>(next))
            FreePass(o);
        else if (auto* c = dynamic_cast<Component*>(next))
            FreeComponent(c);
    }
    _immediateQueue.clear();
    --_freeDepth;
}

// Runs at most 16 rounds; requests still arriving from hooks after that stay in the list for the
// next call.
void ObjectStore::ProcessDestroys(double now, bool all) {
    // Destruction hooks may destroy more; those due now go in the same stage.
    for (int round = 0; round < 16 && !_destroys.empty(); ++round) {
        // Split in place into what is due now and what waits; the scratch list keeps its memory.
        _due.clear();
        size_t kept = 0;
        for (const PendingDestroy& d : _destroys) {
            // With now at 10 and entries at -1, 12 and 10, the first and last are due, and 12
            // moves to the front with kept at 1.
            if (all || d.at < 0 || now >= d.at)
                _due.push_back(d);
            else
                _destroys[kept++] = d;
        }
        _destroys.resize(kept);
        if (_due.empty()) break;
        for (const PendingDestroy& d : _due) {
            Object* target = ObjectTable::Resolve(d.target);
            if (!target) continue;
            if (auto* o = dynamic_cast<SceneObject*>(target)) {
                if (!o->IsAsset()) Free(o);
            } else if (auto* c = dynamic_cast<Component*>(target)) {
                if (c->GetSceneObject()->IsAsset()) continue;
                Free(dynamic_cast<Transform*>(c) ? static_cast<Object*>(c->GetSceneObject()) : c);
            }
        }
    }
}

void ObjectStore::FreeComponent(Component* c) {
    SceneObject* object = c->GetSceneObject();
    c->_destroying = true;
    if (auto* b = c->AsBehaviour()) {
        _world.BehaviourDeactivated(b);
        _world.Routines().StopAll(b);
        if (b->_created && (b->_hooks & HOOK_DESTROY)) GuardHook(b, "OnDestroy", [b] { b->OnDestroy(); });
    }
    c->OnDetached();
    // Must precede the erase below, which destroys the component: the index is looked up by its
    // dynamic type.
    OnComponentRemoved(c);
    auto& comps = object->_components;
    // Slot 0 holds the transform, which leaves only with its object.
    for (size_t i = 1; i < comps.size(); ++i) {
        if (comps[i].get() == c) {
            comps.erase(comps.begin() + static_cast<long>(i));
            break;
        }
    }
}

void ObjectStore::FreePass(SceneObject* object) {
    if (object->IsAsset()) return;
    // A fresh number marks the members of this pass, so membership is one comparison and marks of
    // earlier passes do not match.
    const uint32_t stamp = ++_passStamp;
    // The subtree, parents first, as it stands now.
    _passOrder.clear();
    _walk.clear();
    _walk.push_back(object);
    while (!_walk.empty()) {
        SceneObject* o = _walk.back();
        _walk.pop_back();
        o->_passStamp = stamp;
        _passOrder.push_back(o);
        const auto& children = o->GetTransform()->GetChildren();
        // Pushed in reverse so that siblings are popped in their own order: with children A and B,
        // the pass order is the object, A, what is below A, then B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) _walk.push_back((*it)->GetSceneObject());
    }
    _passRefs.assign(_passOrder.begin(), _passOrder.end());
    const size_t count = _passRefs.size();

    // Hooks first, over the whole subtree, while everything is still in place: nothing is freed
    // until they are all done (immediate destroys from hooks wait in the queue), and every step
    // looks its object up again, so an object that went some other way is skipped.
    for (size_t i = 0; i < count; ++i) {
        SceneObject* o = _passRefs[i].Get();
        if (!o) continue;
        // The whole subtree is flagged and deactivated before the first OnDestroy runs, so that
        // hook finds its relatives marked too.
        o->_destroying = true;
        for (size_t k = 0; k < o->_components.size(); ++k) {
            Component* c = o->_components[k].get();
            c->_destroying = true;
            if (auto* b = c->AsBehaviour()) {
                _world.BehaviourDeactivated(b);
                _world.Routines().StopAll(b);
            }
        }
    }
    for (size_t i = 0; i < count; ++i) {
        SceneObject* o = _passRefs[i].Get();
        if (!o) continue;
        // The size is read on each step because a hook may add a component, which can move the
        // vector's storage.
        for (size_t k = 0; k < o->_components.size(); ++k) {
            if (auto* b = o->_components[k]->AsBehaviour())
                if (b->_created && (b->_hooks & HOOK_DESTROY)) GuardHook(b, "OnDestroy", [b] { b->OnDestroy(); });
        }
    }

    // Out of the indexes and the hierarchy.
    for (size_t i = 0; i < count; ++i) {
        SceneObject* o = _passRefs[i].Get();
        if (!o) continue;
        for (auto& c : o->_components) {
            c->OnDetached();
            OnComponentRemoved(c.get());
        }
        _world.NotifyObjectFreed(*o);
        Transform* t = o->GetTransform();
        // A child that a hook attached meanwhile is not part of this pass: it moves to the root
        // and follows right after.
        for (size_t k = 0; k < t->_children.size();) {
            Transform* child = t->_children[k];
            if (child->GetSceneObject()->_passStamp == stamp) {
                ++k;
                continue;
            }
            // The index stays where it is, since the next child slides into the erased place.
            t->_children.erase(t->_children.begin() + static_cast<long>(k));
            child->_parent = nullptr;
            child->MarkDirty();
            _roots.push_back(child->GetSceneObject());
            child->GetSceneObject()->_destroying = true;
            _immediateQueue.push_back(child->GetSceneObject()->GetHandle());
        }
        // Cut loose from a parent that stays (the pass's root, or a new parent a hook gave).
        Transform* parent = t->_parent;
        // A parent inside the pass keeps its link for now; the release loop below clears both
        // ends.
        if (parent && parent->GetSceneObject()->_passStamp != stamp) {
            std::erase(parent->_children, t);
            t->_parent = nullptr;
        } else if (!parent) {
            std::erase(_roots, o);
        }
        --_live;
    }

    // Children before parents.
    for (size_t i = count; i-- > 0;) {
        SceneObject* o = _passRefs[i].Get();
        if (!o) continue;
        // The links are cleared because the object may return through Revive, and its children in
        // this pass have already been released.
        o->GetTransform()->_children.clear();
        o->GetTransform()->_parent = nullptr;
        Release(o);
    }
    _passRefs.clear();
}

void ObjectStore::Release(SceneObject* object) {
    const Transform& transform = *object->GetTransform();
    // New hands a spare to whoever asks next, so an object with a derived transform must not be
    // kept: it would come back with the wrong transform type.
    if (_spare.size() < KEPT_OBJECTS && typeid(transform) == typeid(Transform)) {
        // The memory stays, so the handle has to be ended explicitly for references and queued
        // destroys to read as absent.
        object->Retire();
        _spare.push_back(object);
    } else {
        delete object;
    }
}

void ObjectStore::UnloadScene() {
    // Freeing changes the root list, so the doomed roots are collected first, as weak references
    // because a hook may take one of them earlier.
    std::vector<Ref<SceneObject>> doomed;
    for (SceneObject* root : _roots)
        if (!root->_persistent) doomed.emplace_back(root);
    for (const Ref<SceneObject>& root : doomed)
        if (SceneObject* o = root.Get()) Free(o);
}

void ObjectStore::FreeEverything() {
    // Hooks may make new objects while the world goes; they go too, within reason.
    for (int guard = 0; !_roots.empty() && guard < 1000000; ++guard) Free(_roots.back());
    _destroys.clear();
    while (!_assetRoots.empty()) {
        // Ownership is given up before the slot is popped, because DeleteAssetTree deletes the
        // root itself.
        SceneObject* root = _assetRoots.back().release();
        _assetRoots.pop_back();
        DeleteAssetTree(root);
    }
    // Comes after the roots, whose release above may have added to the spares.
    for (SceneObject* o : _spare) delete o;
    _spare.clear();
}

void ObjectStore::DestroyAssetTree(SceneObject* root) {
    if (!root || !root->IsAsset()) return;
    if (Transform* parent = root->GetTransform()->GetParent()) {
        std::erase(parent->_children, root->GetTransform());
    } else {
        for (auto it = _assetRoots.begin(); it != _assetRoots.end(); ++it) {
            if (it->get() == root) {
                // Without the release, erasing the entry would delete the root before
                // DeleteAssetTree walks it.
                it->release();
                _assetRoots.erase(it);
                break;
            }
        }
    }
    DeleteAssetTree(root);
}

void ObjectStore::DeleteAssetTree(SceneObject* object) {
    Transform* t = object->GetTransform();
    // Moved out first, so the transform holds no pointer to a child that has been deleted.
    std::vector<Transform*> children = std::move(t->_children);
    t->_children.clear();
    for (Transform* child : children) DeleteAssetTree(child->GetSceneObject());
    delete object;
}

const std::vector<Component*>& ObjectStore::OfExactType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? EMPTY : it->second;
}

void ObjectStore::OnComponentAdded(Component* c) {
    if (c->GetSceneObject()->IsAsset()) return;
    auto& list = _byType[std::type_index(typeid(*c))];
    // The component remembers its place in the list, which lets removal work without a search.
    c->_typeListIndex = static_cast<int>(list.size());
    list.push_back(c);
}

void ObjectStore::OnComponentRemoved(Component* c) {
    if (c->_typeListIndex < 0) return;
    auto it = _byType.find(std::type_index(typeid(*c)));
    if (it == _byType.end()) return;
    auto& list = it->second;
    size_t index = static_cast<size_t>(c->_typeListIndex);
    if (index < list.size() && list[index] == c) {
        // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B,
        // with C now at index 0.
        list[index] = list.back();
        list[index]->_typeListIndex = static_cast<int>(index);
        list.pop_back();
    }
    // Has to follow the swap: when the component was itself the last entry, the swap has just
    // written its old index back.
    c->_typeListIndex = -1;
}

// The root list is searched in both cases, so a repeated call neither adds a duplicate nor removes
// twice.
void ObjectStore::OnParentChanged(SceneObject* object) {
    Transform* parent = object->GetTransform()->GetParent();
    auto it = std::find(_roots.begin(), _roots.end(), object);
    if (parent && it != _roots.end()) _roots.erase(it);
    if (!parent && it == _roots.end()) _roots.push_back(object);
}

int ObjectStore::RootIndex(const SceneObject* object) const {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    // An object that is not a root gives 0, the same as the first root.
    return it == _roots.end() ? 0 : static_cast<int>(it - _roots.begin());
}

void ObjectStore::SetRootIndex(SceneObject* object, int index) {
    auto it = std::find(_roots.begin(), _roots.end(), object);
    if (it == _roots.end()) return;
    _roots.erase(it);
    // Clamped after the erase, so the size is the end position: moving A to 9 in A, B, C clamps to
    // 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(_roots.size()));
    _roots.insert(_roots.begin() + index, object);
}

}  // namespace engine
