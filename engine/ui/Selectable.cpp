/*
 * Turns pointer events, the interactable flag and canvas groups into one of four states and paints
 * that state on a target graphic. The event handlers only record whether the pointer is down or
 * inside, then call RefreshState, which picks the state and hands it to Show. Show alone stores
 * the state and applies the tint or sprite.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

namespace engine {

void Selectable::Register(ComponentRegistry& registry) {
    registry.Add<Selectable>("Selectable")
        .Field("interactable", &Selectable::_interactable)
        .Field("transition", &Selectable::_transition)
        .Field("targetGraphic", &Selectable::_targetGraphic)
        .Field("normalColor", &Selectable::_normalColor)
        .Field("highlightedColor", &Selectable::_highlightedColor)
        .Field("pressedColor", &Selectable::_pressedColor)
        .Field("disabledColor", &Selectable::_disabledColor)
        .Field("highlightedSprite", &Selectable::_highlightedSprite)
        .Field("pressedSprite", &Selectable::_pressedSprite)
        .Field("disabledSprite", &Selectable::_disabledSprite);
}

void Selectable::SetInteractable(bool on) {
    if (on == _interactable) return;
    _interactable = on;
    RefreshState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(*GetSceneObject());
}

void Selectable::SetTransition(Transition t) {
    // The old transition is undone before the new one is stored, and Show then repaints the same
    // state. With None, Show paints nothing, so the white tint and the cleared override are what
    // remains.
    if (t == _transition) return;
    // Leave nothing of the old transition behind on the graphic.
    if (Graphic* g = GetTargetGraphic()) {
        g->SetTint(Color::White());
        if (auto* image = dynamic_cast<UIImage*>(g)) image->SetOverrideSprite(nullptr);
    }
    _transition = t;
    Show(_state);
}

Graphic* Selectable::GetTargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

UIImage* Selectable::GetTargetImage() const {
    if (auto* image = dynamic_cast<UIImage*>(GetTargetGraphic())) return image;
    return GetComponent<UIImage>();
}

void Selectable::RefreshState() {
    // The first match wins: Disabled, Pressed, Highlighted, Normal. A pointer pressed here and
    // moved off stays Pressed until OnPointerUp, as _pointerDown is tested before _pointerInside.
    State next = !IsInteractable() ? State::Disabled
                 : _pointerDown    ? State::Pressed
                 : _pointerInside  ? State::Highlighted
                                   : State::Normal;
    Show(next);
}

void Selectable::Show(State state) {
    // Stored before the graphic is looked up, so GetState is right even with nothing to paint.
    _state = state;
    Graphic* graphic = GetTargetGraphic();
    if (!graphic) return;
    if (_transition == Transition::ColorTint) {
        // Indexed by State, so the order must match the enum: Pressed is 2 and picks
        // _pressedColor.
        Color tints[] = {_normalColor, _highlightedColor, _pressedColor, _disabledColor};
        graphic->SetTint(tints[static_cast<int>(state)]);
    } else if (_transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<UIImage*>(graphic)) {
            // Same order as State; Normal has no sprite of its own and clears the override.
            const std::shared_ptr<Sprite>* sprites[] = {nullptr, &_highlightedSprite, &_pressedSprite, &_disabledSprite};
            const std::shared_ptr<Sprite>* chosen = sprites[static_cast<int>(state)];
            image->SetOverrideSprite(chosen ? *chosen : nullptr);
        }
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    RefreshState();
}

void Selectable::OnEnable() { RefreshState(); }

void Selectable::OnDisable() {
    // Forgetting the pointer keeps the next OnEnable from starting out pressed or highlighted.
    _pointerDown = false;
    _pointerInside = false;
    Show(State::Normal);
}

}  // namespace engine
