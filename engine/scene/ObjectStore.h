#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class World;

/// Owns the scene objects of one world: the roots, the asset trees, the index of live
/// components by exact type, and the destroy pipeline. Freeing is safe inside hooks: while a
/// free pass runs, an immediate destroy joins a queue that the pass drains before it returns,
/// and the pass itself skips whatever died meanwhile. Freed objects are kept for reuse, so a
/// warm world clones and destroys trees without touching the heap.
class ObjectStore {
public:
    explicit ObjectStore(World& world) : _world(world) {}
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    /// A new object at the root (or under `parent`); asset objects never run hooks.
    SceneObject* New(std::string_view name, Transform* parent, bool asset);
    /// Marks for freeing at the destroy stage (`at` < 0) or once game time reaches `at`.
    void Destroy(Object* target, double at);
    /// Frees now; inside a free pass, right after the pass's current object.
    void DestroyImmediate(Object* target);
    /// Frees the marked objects that are due (all of them when `all`).
    void ProcessDestroys(double now, bool all);
    /// Frees every root not marked to survive scene unloads.
    void UnloadScene();
    /// Frees every object and asset tree (the world's end).
    void FreeEverything();
    /// Frees an asset tree (a failed or temporary prototype).
    void DestroyAssetTree(SceneObject* root);

    const std::vector<SceneObject*>& Roots() const { return _roots; }
    size_t LiveCount() const { return _live; }
    /// Live components of exactly `type`.
    const std::vector<Component*>& OfExactType(std::type_index type) const;
    const std::unordered_map<std::type_index, std::vector<Component*>>& ByType() const { return _byType; }

    // Bookkeeping called by scene objects.
    void OnComponentAdded(Component* c);
    void OnComponentRemoved(Component* c);
    void OnParentChanged(SceneObject* object);
    int RootIndex(const SceneObject* object) const;
    void SetRootIndex(SceneObject* object, int index);

private:
    struct PendingDestroy {
        Handle target;
        double at;  // game time; < 0: this frame's destroy stage
    };

    void Free(Object* target);
    void FreeComponent(Component* c);
    void FreePass(SceneObject* object);
    void Release(SceneObject* object);  // the memory side: kept for reuse or deleted
    void DeleteAssetTree(SceneObject* object);

    World& _world;
    std::vector<SceneObject*> _roots;
    std::vector<std::unique_ptr<SceneObject>> _assetRoots;
    size_t _live = 0;
    std::unordered_map<std::type_index, std::vector<Component*>> _byType;

    std::vector<PendingDestroy> _destroys;
    std::vector<PendingDestroy> _due;      // scratch: what is due in this round
    int _freeDepth = 0;                    // > 0 while a free pass runs
    std::vector<Handle> _immediateQueue;   // immediate destroys asked for during a pass
    uint32_t _passStamp = 0;
    std::vector<SceneObject*> _passOrder;  // scratch: the subtree of the pass, parents first
    std::vector<Ref<SceneObject>> _passRefs;
    std::vector<SceneObject*> _walk;       // scratch
    std::vector<SceneObject*> _spare;      // freed objects kept for reuse
};

}  // namespace engine
