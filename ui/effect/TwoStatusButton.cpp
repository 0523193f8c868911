#include "ui/effect/TwoStatusButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/ui/UIImage.h"

namespace BaseFramework::UI {
namespace {
engine::UIImage* ImageOf(engine::Button* button) {
    if (!button) return nullptr;
    if (auto* image = dynamic_cast<engine::UIImage*>(button->GetTargetGraphic())) return image;
    return button->GetComponent<engine::UIImage>();
}
}  // namespace

void TwoStatusButton::Register(engine::ComponentRegistry& registry) {
    registry.Add<TwoStatusButton>("TwoStatusButton")
        .Field("isActive", &TwoStatusButton::isActive)
        .Field("inactiveSprite", &TwoStatusButton::inactiveSprite);
}

void TwoStatusButton::OnCreate() {
    _button = GetComponent<engine::Button>();
    engine::Button* button = _button.Get();
    if (!button) return;
    if (engine::UIImage* image = ImageOf(button)) _activeSprite = image->GetSprite();
    engine::Ref<TwoStatusButton> self(this);
    button->onClick.AddListener([self] {
        if (TwoStatusButton* b = self.Get()) b->Flip();
    });
}

void TwoStatusButton::Flip() {
    isActive = !isActive;
    if (engine::UIImage* image = ImageOf(_button.Get())) image->SetSprite(isActive ? _activeSprite : inactiveSprite);
}

}  // namespace BaseFramework::UI
