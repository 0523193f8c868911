/*
 * Toggles a flag on each click of the button on the same object and swaps the button image's
 * sprite to match.
 */
#include "ui/effect/TwoStatusButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UIImage.h"

namespace BaseFramework::UI {
void TwoStatusButton::Register(engine::ComponentRegistry& registry) {
    registry.Add<TwoStatusButton>("TwoStatusButton")
        .Field("isActive", &TwoStatusButton::isActive)
        .Field("inactiveSprite", &TwoStatusButton::inactiveSprite);
}

void TwoStatusButton::OnCreate() {
    _button = GetComponent<engine::Button>();
    engine::Button* button = _button.Get();
    if (!button) return;
    // The active look is remembered here, before any click can replace the image's sprite, because
    // Flip needs it to switch back.
    if (engine::UIImage* image = button->GetTargetImage()) _activeSprite = image->GetSprite();
    engine::Ref<TwoStatusButton> self(this);
    button->onClick.AddListener([self] {
        if (TwoStatusButton* b = self.Get()) b->Flip();
    });
}

void TwoStatusButton::Flip() {
    isActive = !isActive;
    engine::Button* button = _button.Get();
    // The flag has already changed at this point, so the state flips even when there is no button
    // or image to show it.
    if (engine::UIImage* image = button ? button->GetTargetImage() : nullptr)
        image->SetSprite(isActive ? _activeSprite : inactiveSprite);
}

}  // namespace BaseFramework::UI
