#pragma once
#include <string>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class SceneObject;
class Transform;
class World;
struct ComponentType;

/// A part of a scene object. Owned by its object; hold a Ref<T> to keep one past the current call.
class Component : public Object {
public:
    SceneObject* GetSceneObject() const { return _object; }
    Transform* GetTransform() const;
    /// The object's name.
    const std::string& GetName() const;
    World& GetWorld() const;
    /// The registered type (name, fields), or nullptr for unregistered types.
    const ComponentType* GetType() const { return _type; }

    template <typename T>
    T* GetComponent() const;
    /// The component as a behaviour, or nullptr: a flag test where the engine's walks would
    /// otherwise pay for a dynamic cast per component.
    Behaviour* AsBehaviour();

    /// Called by the engine right after the component is attached (before any hook), and when
    /// the active-in-hierarchy state of its object changes; engine components use them to join
    /// and leave their systems.
    virtual void OnAttached() {}
    virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
    /// Called just before the component is freed.
    virtual void OnDetached() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class World;
    friend class ObjectStore;
    friend class Behaviour;
    SceneObject* _object = nullptr;
    const ComponentType* _type = nullptr;
    int _typeListIndex = -1;
    bool _isBehaviour = false;
};

}  // namespace engine
