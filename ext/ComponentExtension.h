#pragma once
#include <string>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ext/SceneObjectExtension.h"

namespace engine {
class Canvas;
}

namespace BaseFramework {

/// The scene-object operations applied to a component's object, and component housekeeping;
/// each does nothing for a null component and returns it, unless it says otherwise.
class ComponentExtension {
public:
    ComponentExtension() = delete;
    static constexpr const char* TAG = "ComponentExtension";

    template <typename C>
    static C* Active(C* component) {
        if (component) SceneObjectExtension::Active(component->GetSceneObject());
        return component;
    }
    template <typename C>
    static C* Inactive(C* component) {
        if (component) SceneObjectExtension::Inactive(component->GetSceneObject());
        return component;
    }
    template <typename C>
    static C* Layer(C* component, int layer) {
        if (component) SceneObjectExtension::Layer(component->GetSceneObject(), layer);
        return component;
    }
    template <typename C>
    static C* Layer(C* component, std::string_view layerName) {
        if (component) SceneObjectExtension::Layer(component->GetSceneObject(), layerName);
        return component;
    }

    /// Destroys the component's object after defaultDelay seconds of game time.
    static void DestroyGameObj(engine::Component* component, float defaultDelay = 0);
    /// The object's canvas (added if missing), set to override sorting at order. The engine
    /// draws every canvas on one sorting layer: another layer name than "Default" is logged.
    static engine::Canvas* ChangeCanvasSorting(engine::Component* component, std::string_view name = "Default",
                                               int order = 0);
    /// Turns off the override sorting of the object's canvas, if it has one.
    static engine::Canvas* ChangeCanvasUnsorting(engine::Component* component);
    /// Destroys the object's T, if it has one.
    template <typename T, typename C>
    static C* RemoveComponent(C* component) {
        if (!component) return component;
        if (T* found = component->GetSceneObject()->template GetComponent<T>()) component->GetWorld().Destroy(found);
        return component;
    }
    /// The component's instance identifier as decimal text: its key for keyed timers.
    static std::string GetTimerKey(const engine::Component* component);
};

}  // namespace BaseFramework
