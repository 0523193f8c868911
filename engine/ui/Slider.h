#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class UIRect;

/// A value between a minimum and a maximum, shown by a fill rectangle stretched to the value and
/// a handle placed at it (both anchored inside their parents), and set by pressing or dragging
/// along it when interactable.
///
/// Content: the selectable's fields and "fillRect", "handleRect" (paths), "direction"
/// ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), "minValue", "maxValue",
/// "wholeNumbers", "value".
class Slider : public Selectable, public DragHandler {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    UIEvent<float> onValueChanged;  ///< called with the new value when it changes

    /// The value, within the range (and whole when asked for).
    float GetValue() const { return Constrain(_value); }
    /// Sets the value (constrained); listeners hear of a change.
    void SetValue(float value);
    /// Sets the value without calling the listeners.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0..1.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float t);
    /// The range (either way round); changing it keeps the value inside.
    float GetMinValue() const { return _minValue; }
    float GetMaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    /// Values are rounded to whole numbers.
    bool GetWholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    /// Which way the value grows on screen.
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);
    /// The rectangles the value moves (either may be absent).
    UIRect* GetFillRect() const { return _fillRect.Get(); }
    UIRect* GetHandleRect() const { return _handleRect.Get(); }

    /// Puts the fill and the handle where the value says.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& e) override;  ///< jumps to the pointer when interactable
    void OnDrag(PointerEventData& e) override;         ///< follows the pointer
    void OnEnable() override;                          ///< shows the content's value

private:
    float Constrain(float v) const;
    void Set(float value, bool notify, float previous);
    void SetFromPointer(Vec2 screenPoint);

    Ref<UIRect> _fillRect;
    Ref<UIRect> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
};

template <>
struct EnumNames<Slider::Direction> {
    static constexpr std::pair<const char*, Slider::Direction> NAMES[] = {
        {"LeftToRight", Slider::Direction::LeftToRight},
        {"RightToLeft", Slider::Direction::RightToLeft},
        {"BottomToTop", Slider::Direction::BottomToTop},
        {"TopToBottom", Slider::Direction::TopToBottom}};
};
template <>
struct FieldCodec<Slider::Direction> : NamedEnumCodec<Slider::Direction> {};

}  // namespace engine
