#pragma once
#include <string_view>

#include "core/pool/Errors.h"
#include "engine/scene/SceneObject.h"

namespace BaseFramework {

/// Operations on scene objects; each does nothing for a null object and returns its object,
/// unless it says otherwise.
class SceneObjectExtension {
public:
    SceneObjectExtension() = delete;
    static constexpr const char* TAG = "SceneObjectExtension";

    static engine::SceneObject* Active(engine::SceneObject* object);
    static engine::SceneObject* Inactive(engine::SceneObject* object);
    /// Sets the layer (0..31; another number logs and changes nothing).
    static engine::SceneObject* Layer(engine::SceneObject* object, int layer);
    /// Sets the layer by its name (an unknown name logs and changes nothing).
    static engine::SceneObject* Layer(engine::SceneObject* object, std::string_view layerName);

    /// The object's T, added if missing; a null object throws NullReferenceError
    /// "Null object can not get component!".
    template <typename T>
    static T* GetComponentNotNull(engine::SceneObject* object) {
        if (!object) throw NullReferenceError("Null object can not get component!");
        if (T* found = object->GetComponent<T>()) return found;
        return object->AddComponent<T>();
    }

    /// Sets the enabled flag of the object's T, if it has one.
    template <typename T>
    static engine::SceneObject* EnableBehaviour(engine::SceneObject* object, bool isEnable) {
        if (!object) return object;
        if (T* behaviour = object->GetComponent<T>()) behaviour->SetEnabled(isEnable);
        return object;
    }
};

}  // namespace BaseFramework
