#pragma once
#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class UIImage;

class Sprite;

/// Base of the widgets a pointer works (buttons, sliders): whether it can be used, and how its
/// target graphic shows normal, highlighted (pointer over), pressed and disabled states — by
/// tinting the graphic, or by showing another sprite in place of the image's own.
///
/// Content: "interactable", "transition" ("None", "ColorTint", "SpriteSwap"), "targetGraphic"
/// (a path; default: the graphic on the same object), "normalColor", "highlightedColor",
/// "pressedColor", "disabledColor", "highlightedSprite", "pressedSprite", "disabledSprite".
class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap };
    enum class State : uint8_t { Normal, Highlighted, Pressed, Disabled };

    /// Registers the base's content fields (for the widgets that inherit them).
    static void Register(ComponentRegistry& registry);

    /// Its own flag (canvas groups above may still forbid use).
    bool GetInteractable() const { return _interactable; }
    void SetInteractable(bool on);
    /// Its own flag and every canvas group above it allow use.
    bool IsInteractable() const;
    /// How states show; changing it clears what the old one left on the graphic.
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t);
    /// The graphic the transitions act on: the content's choice, else the one on this object.
    Graphic* GetTargetGraphic() const;
    /// The image that shows this selectable: the target graphic when it is an image, else the
    /// image on this object; nullptr when there is none.
    UIImage* GetTargetImage() const;
    /// The state shown now.
    State GetState() const { return _state; }

    /// Works the state out again and shows it (canvas groups call it when they change).
    void RefreshState();

    // Pressed while down, highlighted while the pointer is over it; back to normal when disabled.
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    Ref<Graphic> _targetGraphic;
    Color _normalColor = Color::White();
    Color _highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color _pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color _disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    std::shared_ptr<Sprite> _highlightedSprite;
    std::shared_ptr<Sprite> _pressedSprite;
    std::shared_ptr<Sprite> _disabledSprite;

private:
    void Show(State state);
    bool _pointerInside = false;
    bool _pointerDown = false;
    State _state = State::Normal;
};

template <>
struct EnumNames<Selectable::Transition> {
    static constexpr std::pair<const char*, Selectable::Transition> NAMES[] = {
        {"None", Selectable::Transition::None},
        {"ColorTint", Selectable::Transition::ColorTint},
        {"SpriteSwap", Selectable::Transition::SpriteSwap}};
};
template <>
struct FieldCodec<Selectable::Transition> : NamedEnumCodec<Selectable::Transition> {};

}  // namespace engine
