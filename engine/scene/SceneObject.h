#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class World;

/// Layer 9 is where breakable fragments live.
constexpr int LAYER_FRAGMENT = 9;

/// A node of the scene: name, active flag, layer, tag, a transform, components and children.
/// Owned by its World; create with World::CreateObject or World::Instantiate.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& GetTag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating or deactivating runs the enable / disable hooks of the whole subtree.
    void SetActive(bool active);

    /// A prototype loaded as an asset: never runs hooks, never found by scene queries.
    bool IsAsset() const { return _isAsset; }
    /// Marked to survive scene unloads.
    bool IsPersistent() const { return _persistent; }

    Transform* GetTransform() const { return _transform; }
    World& GetWorld() const { return *_world; }

    /// Attaches a new component of type T; a transform type replaces the current transform.
    template <typename T>
    T* AddComponent();
    /// Attaches a component made elsewhere (the registry's factory); the object takes it.
    Component* AddComponent(std::unique_ptr<Component> component, uint32_t hooks);

    /// Keeps room for `count` components and SPARE_COMPONENTS more, so attaching them later does
    /// not grow the list.
    void ReserveComponents(std::size_t count) { _components.reserve(count + SPARE_COMPONENTS); }
    /// Components an object loaded or cloned from a prototype gains in play without growing its
    /// list (a fragment's behaviour at its first hit, its body when it breaks off).
    static constexpr std::size_t SPARE_COMPONENTS = 2;

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying()) out.push_back(t);
    }
    /// Depth first from this object; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& GetComponents() const { return _components; }

private:
    friend class World;
    friend class ObjectStore;
    friend class Transform;
    friend class Behaviour;
    SceneObject(World& world, std::string_view name, bool isAsset);
    /// A kept object starts a new life as a fresh, active root object with a plain transform.
    void Revive(std::string_view name);
    /// Frees the components but the transform and ends this life; the object is kept for reuse.
    void Retire();

    void OnParentChanged();
    void RefreshActive(bool wasActive);
    void PropagateActive();
    void ApplyActiveChange(bool nowActive);
    int GetRootIndex() const;
    void SetRootIndex(int index);
    void ReplaceTransform(std::unique_ptr<Transform> transform);

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _isAsset;
    bool _persistent = false;
    uint32_t _passStamp = 0;  // the free pass that is taking this object, if any
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

template <typename T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(_transform)) return existing;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        uint32_t hooks = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) hooks = Behaviour::HooksOf<T>();
        return static_cast<T*>(AddComponent(std::make_unique<T>(), hooks));
    }
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->GetChildren())
        if (T* t = child->GetSceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->GetChildren())
        child->GetSceneObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* SceneObject::GetComponentInParent() const {
    for (Transform* t = _transform; t; t = t->GetParent())
        if (T* c = t->GetSceneObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}

}  // namespace engine
