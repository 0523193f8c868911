/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Each setter
 * of the value or its limits ends in Set, which constrains, stores, redraws and then notifies.
 * Pointer input takes the same path: SetFromPointer makes a fraction of the screen point and
 * passes it on through SetNormalizedValue and SetValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"

namespace engine {

void Slider::Register(ComponentRegistry& registry) {
    registry.Add<Slider>("Slider")
        .Inherit<Selectable>()
        .Field("fillRect", &Slider::_fillRect)
        .Field("handleRect", &Slider::_handleRect)
        .Field("direction", &Slider::_direction)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value);
}

float Slider::Constrain(float v) const {
    // The limits may be given either way round, so they are sorted before clamping: with 10 to 0,
    // a value of 12 becomes 10.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = Clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

// The caller supplies the previous value because it may already have changed the limits that
// GetValue depends on. Listeners run last, so they find the new value stored and drawn.
void Slider::Set(float value, bool notify, float previous) {
    float next = Constrain(value);
    _value = next;
    UpdateVisuals();
    if (notify && next != previous) onValueChanged.Invoke(next);
}

void Slider::SetValue(float value) { Set(value, true, GetValue()); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false, GetValue()); }

float Slider::GetNormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: 7.5 in 10 to 0 gives -2.5 / -10 =
    // 0.25.
    if (_maxValue == _minValue) return 0;
    return Clamp01((GetValue() - _minValue) / (_maxValue - _minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(_minValue + (_maxValue - _minValue) * Clamp01(t)); }

void Slider::SetRange(float minValue, float maxValue) {
    // Read before the limits change: going from 0..10 to 0..5 with value 8 compares 8 with 5 and
    // notifies. Read afterwards, it would already be 5.
    float previous = GetValue();
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, true, previous);
}

void Slider::SetWholeNumbers(bool on) {
    float previous = GetValue();
    _wholeNumbers = on;
    Set(_value, true, previous);
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    const float t = GetNormalizedValue();
    if (UIRect* fill = _fillRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Only one edge of the fill moves: at 0.25, LeftToRight spans 0 to 0.25 and RightToLeft
        // spans 0.75 to 1.
        float& moving = reversed ? (vertical ? lo.y : lo.x) : (vertical ? hi.y : hi.x);
        moving = reversed ? 1 - t : t;
        fill->SetAnchors(lo, hi);
    }
    if (UIRect* handle = _handleRect.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at the value along the slider's axis and span the parent across it.
        float at = reversed ? 1 - t : t;
        if (vertical)
            lo.y = hi.y = at;
        else
            lo.x = hi.x = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The area the value spans is the parent of the handle (or of the fill).
    UIRect* moving = _handleRect ? _handleRect.Get() : _fillRect.Get();
    auto* area = moving ? dynamic_cast<UIRect*>(moving->GetParent()) : nullptr;
    if (!area) return;
    Vec2 local;
    if (!area->ScreenPointToLocalPoint(screenPoint, local)) return;
    Rect r = area->GetRect();
    const bool vertical = _direction == Direction::BottomToTop || _direction == Direction::TopToBottom;
    const bool reversed = _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    float span = vertical ? r.height : r.width;
    if (span == 0) return;
    // Measured from the area's own edge, as its origin need not be zero: with r.x -50 and width
    // 200, local x 0 gives 0.25. Clamping holds drags past an end at that end.
    float t = Clamp01(((vertical ? local.y - r.y : local.x - r.x)) / span);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Content fields are bound straight to the members and bypass Set, so the loaded value is
    // first drawn here, without notifying.
    UpdateVisuals();
}

}  // namespace engine
