/*
 * Answers whether a screen point lies over UI by ray casting there; the overload without arguments
 * first checks that a button or finger is down, then hands the mouse position to the other.
 */
#include "ui/input/EventSystemExtension.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/UISystem.h"

bool EventSystemExtension::IsPointerOverUIObject(engine::UISystem* eventSystem, engine::Vec2 inputPosition,
                                                 const engine::SceneObject* uiObject) {
    if (!eventSystem) return false;
    std::vector<engine::RaycastResult> hits;
    eventSystem->Raycast(inputPosition, hits);
    if (!uiObject) return !hits.empty();
    // The whole list is searched, not just its first entry, so uiObject counts even when another
    // object is hit as well.
    for (const engine::RaycastResult& hit : hits)
        if (hit.object == uiObject) return true;
    return false;
}

bool EventSystemExtension::IsPointerOverUIObject() {
    if (!engine::Input::GetMouseButton(0) && engine::Input::touchCount() == 0) return false;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return false;
    // The desktop has a mouse; phones would test their first finger instead.
    return IsPointerOverUIObject(engine::UISystem::For(*world), engine::Input::mousePosition());
}
