/*
 * Forwards the events it handles to the std::function of the matching name when one is set;
 * calling an empty one would throw std::bad_function_call. Press and release also record their
 * game time and the pressed flag, and OnPointerClick uses the two times to reject slow clicks. It
 * therefore relies on the release being delivered before the click.
 */
#include "ui/input/CustomEventTrigger.h"

#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void CustomEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<CustomEventTrigger>("CustomEventTrigger");
}

// The cast gives null on a plain transform, and the lookup is then repeated at the next call.
engine::UIRect* CustomEventTrigger::rectTransform() {
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::UIRect*>(GetTransform());
    return _rectTransform.Get();
}

void CustomEventTrigger::OnCreate() { _rectTransform = dynamic_cast<engine::UIRect*>(GetTransform()); }

void CustomEventTrigger::OnBeginDrag(engine::PointerEventData& e) {
    if (onBeginDrag) onBeginDrag(e);
}
void CustomEventTrigger::OnCancel(engine::BaseEventData& e) {
    if (onCancel) onCancel(e);
}
void CustomEventTrigger::OnDeselect(engine::BaseEventData& e) {
    if (onDeselect) onDeselect(e);
}
// A derived class that overrides this must call it or invoke onDrag itself, or the callback stops
// firing.
void CustomEventTrigger::OnDrag(engine::PointerEventData& e) {
    if (onDrag) onDrag(e);
}
void CustomEventTrigger::OnDrop(engine::PointerEventData& e) {
    if (onDrop) onDrop(e);
}
void CustomEventTrigger::OnEndDrag(engine::PointerEventData& e) {
    if (onEndDrag) onEndDrag(e);
}
void CustomEventTrigger::OnInitializePotentialDrag(engine::PointerEventData& e) {
    if (onInitializePotentialDrag) onInitializePotentialDrag(e);
}
void CustomEventTrigger::OnMove(engine::AxisEventData& e) {
    if (onMove) onMove(e);
}
// Pressed at 10.0 and released at 10.15 gives 0.15, a click; released at 10.3 gives 0.3, over the
// 0.2 limit, and the callback is skipped.
void CustomEventTrigger::OnPointerClick(engine::PointerEventData& e) {
    // A press held longer than a tap is no click, whatever the event system thought.
    if (pointUpTime - pointDownTime > POINT_CLICK_TIME) return;
    if (onPointerClick) onPointerClick(e);
}
void CustomEventTrigger::OnPointerDown(engine::PointerEventData& e) {
    pointDownTime = engine::Time::time();
    _isPress = true;
    if (onPointerDown) onPointerDown(e);
}
void CustomEventTrigger::OnPointerEnter(engine::PointerEventData& e) {
    if (onPointerEnter) onPointerEnter(e);
}
// Leaves _isPress alone: a pointer that slides off while held still counts as pressed until its
// release.
void CustomEventTrigger::OnPointerExit(engine::PointerEventData& e) {
    if (onPointerExit) onPointerExit(e);
}
// The time and flag change before the callback, so isPress() already reads false inside it.
void CustomEventTrigger::OnPointerUp(engine::PointerEventData& e) {
    pointUpTime = engine::Time::time();
    _isPress = false;
    if (onPointerUp) onPointerUp(e);
}
void CustomEventTrigger::OnScroll(engine::PointerEventData& e) {
    if (onScroll) onScroll(e);
}
void CustomEventTrigger::OnSelect(engine::BaseEventData& e) {
    if (onSelect) onSelect(e);
}
void CustomEventTrigger::OnSubmit(engine::BaseEventData& e) {
    if (onSubmit) onSubmit(e);
}
void CustomEventTrigger::OnUpdateSelected(engine::BaseEventData& e) {
    if (onUpdateSelected) onUpdateSelected(e);
}
