/*
 * Passes a pointer click on to the onClick listeners, unless the button is inactive, disabled or
 * not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

void Button::Register(ComponentRegistry& registry) { registry.Add<Button>("Button").Inherit<Selectable>(); }

void Button::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
