/*
 * Reaches through a component to its scene object to destroy it or to change how its canvas sorts.
 * A null component is tolerated throughout.
 */
#include "ext/ComponentExtension.h"

#include "core/log/Log.h"
#include "engine/ui/Canvas.h"

namespace BaseFramework {

void ComponentExtension::DestroyGameObj(engine::Component* component, float defaultDelay) {
    if (component) component->GetWorld().Destroy(component->GetSceneObject(), defaultDelay);
}

engine::Canvas* ComponentExtension::ChangeCanvasSorting(engine::Component* component, std::string_view name, int order) {
    if (!component) return nullptr;
    auto* canvas = SceneObjectExtension::GetComponentNotNull<engine::Canvas>(component->GetSceneObject());
    // An unknown layer name only warns; the override and the order are still applied below.
    if (name != "Default") Log::W(TAG, "Sorting layer \"{0}\" does not exist; {1} sorts on the default one", std::string(name), component->GetName());
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    return canvas;
}

engine::Canvas* ComponentExtension::ChangeCanvasUnsorting(engine::Component* component) {
    if (!component) return nullptr;
    auto* canvas = component->GetSceneObject()->GetComponent<engine::Canvas>();
    // No canvas is added here, so the result is null when the object has none.
    if (canvas) canvas->SetOverrideSorting(false);
    return canvas;
}

std::string ComponentExtension::GetTimerKey(const engine::Component* component) {
    // All null components share the empty key.
    return component ? std::to_string(component->GetInstanceID()) : std::string();
}

}  // namespace BaseFramework
