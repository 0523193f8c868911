/*
 * Lets a group switch off the selectables beneath it. They ask AllowsInteraction, which walks up
 * from an object through its ancestors, and a group that changes that answer pushes a refresh down
 * to its own subtree.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/scene/FieldCodec.h"
#include "engine/ui/Selectable.h"

namespace engine {

void CanvasGroup::Register(ComponentRegistry& registry) {
    registry.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::_alpha)
        .Field("interactable", &CanvasGroup::_interactable)
        .Field("blocksRaycasts", &CanvasGroup::_blocksRaycasts);
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = Clamp01(alpha); }

void CanvasGroup::SetInteractable(bool on) {
    if (on == _interactable) return;
    // Stored before the refresh, so a selectable that asks again sees the new value.
    _interactable = on;
    RefreshSelectables();
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const Transform* t = object.GetTransform(); t; t = t->GetParent()) {
        for (const auto& c : t->GetSceneObject()->GetComponents()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // One enabled group that is not interactable settles it; an interactable group further
            // down cannot override it.
            if (group && group->IsActiveAndEnabled() && !group->_interactable) return false;
        }
    }
    return true;
}

void CanvasGroup::OnEnable() {
    // An interactable group never alters the answer, so switching it on or off needs no refresh.
    if (!_interactable) RefreshSelectables();
}

void CanvasGroup::OnDisable() {
    if (!_interactable) RefreshSelectables();
}

void CanvasGroup::RefreshSelectables() {
    std::vector<Selectable*> selectables;
    GetSceneObject()->GetComponentsInChildren(selectables, true);
    for (Selectable* s : selectables) s->RefreshState();
}

}  // namespace engine
