#pragma once
#include <algorithm>
#include <string>
#include <type_traits>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {

/// Operations on engine objects (scene objects and components); each does nothing for a null
/// object and returns it, unless it says otherwise.
class ObjectExtension {
public:
    ObjectExtension() = delete;

    /// A clone of the object's tree at the root; for a component, the clone's matching
    /// component. Null for a null object.
    static engine::SceneObject* Instantiate(const engine::SceneObject* object) {
        return object ? object->GetWorld().Instantiate(*object) : nullptr;
    }
    template <typename C>
        requires std::is_base_of_v<engine::Component, C>
    static C* Instantiate(const C* component) {
        if (!component) return nullptr;
        const engine::SceneObject* original = component->GetSceneObject();
        // The clone keeps the order of the components, so the n-th C of the original is the
        // n-th C of the clone.
        std::vector<C*> mine, theirs;
        original->GetComponents<C>(mine);
        const auto at = std::find(mine.begin(), mine.end(), component) - mine.begin();
        engine::SceneObject* clone = original->GetWorld().Instantiate(*original);
        clone->GetComponents<C>(theirs);
        return at < static_cast<std::ptrdiff_t>(theirs.size()) ? theirs[static_cast<size_t>(at)] : nullptr;
    }

    /// Sets the object's name (a component's object's).
    template <typename O>
    static O* Name(O* object, std::string name) {
        if (!object) return object;
        if constexpr (std::is_base_of_v<engine::Component, O>) {
            object->GetSceneObject()->SetName(std::move(name));
        } else {
            object->SetName(std::move(name));
        }
        return object;
    }

    /// Destroys the object after defaultDelay seconds of game time.
    template <typename O>
    static void Destroy(O* object, float defaultDelay = 0) {
        if (object) object->GetWorld().Destroy(object, defaultDelay);
    }

    /// Keeps the object (a component's object) alive across scene unloads.
    template <typename O>
    static O* DontDestroyOnLoad(O* object) {
        if (!object) return object;
        if constexpr (std::is_base_of_v<engine::Component, O>) {
            object->GetWorld().DontDestroyOnLoad(object->GetSceneObject());
        } else {
            object->GetWorld().DontDestroyOnLoad(object);
        }
        return object;
    }

    /// The value as a T, or null when it is not one.
    template <typename T, typename U>
    static T* As(U* value) {
        if constexpr (std::is_polymorphic_v<U>) {
            return dynamic_cast<T*>(value);
        } else if constexpr (std::is_convertible_v<U*, T*>) {
            return value;
        } else {
            return nullptr;
        }
    }
};

}  // namespace BaseFramework
