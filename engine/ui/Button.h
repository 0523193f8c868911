#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// A selectable that reports clicks: a press and release over it while it is interactable.
/// Listeners are added and removed by code. Content: the selectable's fields.
class Button : public Selectable, public PointerClickHandler {
public:
    /// Registers the type and its content fields (the selectable's).
    static void Register(ComponentRegistry& registry);

    UIEvent<> onClick;  ///< called on each click

    void OnPointerClick(PointerEventData& e) override;  ///< calls onClick when active and interactable
};

}  // namespace engine
