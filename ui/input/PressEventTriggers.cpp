// The press-timing relays: long press, several clicks, and both.
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "ui/input/LongPressClickEventTrigger.h"
#include "ui/input/LongPressEventTrigger.h"
#include "ui/input/MultClickEventTrigger.h"

namespace {

// One click into the queue; true when it completes a run. Clicks older than `window` go first.
bool CountClick(std::queue<float>& queue, int needed, int window) {
    float now = engine::Time::time();
    // The new click goes in before the old ones are dropped, so it counts towards the run itself.
    // With needed 3 and window 2, clicks at 0, 1.5 and 2.5 leave two in the queue, since 2.5 - 0
    // exceeds 2; a click at 3 makes three and returns true.
    queue.push(now);
    while (!queue.empty() && now - queue.front() > static_cast<float>(window)) queue.pop();
    return static_cast<int>(queue.size()) >= needed;
}

// The relay's click callback, then `handler`: a callback set in code before the first frame keeps running.
template <typename T>
void ChainClick(T* self, void (T::*handler)()) {
    CustomEventTrigger::PointerCallback previous = std::move(self->onPointerClick);
    // The lambda holds a plain pointer to the relay and is stored in that relay's own member, so a
    // copy of it must not outlive the component.
    self->onPointerClick = [self, handler, previous = std::move(previous)](engine::PointerEventData& e) {
        if (previous) previous(e);
        (self->*handler)();
    };
}

}  // namespace

void LongPressEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<LongPressEventTrigger>("LongPressEventTrigger")
        .Inherit<CustomEventTrigger>()
        .Field("pressTriggerTime", &LongPressEventTrigger::pressTriggerTime);
}

void LongPressEventTrigger::ResetFinish() {
    _isPressFinish = false;
    // With a trigger time of 2, a press begun at 10 reports at 12; re-armed at 13 while still
    // held, it reports again at 15.
    pointDownTime = engine::Time::time();
}

void LongPressEventTrigger::OnUpdate() {
    if (_isPressFinish || !_isPress) return;
    if (engine::Time::time() - pointDownTime < pressTriggerTime) return;
    // Set before the callbacks run: one of them may call ResetFinish, and setting the flag
    // afterwards would undo that.
    _isPressFinish = true;
    onLongPress.Invoke("LongPressEventTrigger");
}

void MultClickEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<MultClickEventTrigger>("MultClickEventTrigger")
        .Inherit<CustomEventTrigger>()
        .Field("needClickCount", &MultClickEventTrigger::_needClickCount)
        .Field("maxClickDeltaTime", &MultClickEventTrigger::_maxClickDeltaTime);
}

void MultClickEventTrigger::ResetFinish() {
    _isClickFinish = false;
    // Left in place, the clicks of the finished run could make the very next click report again.
    _clickTimeQueue = {};
}

// Chaining twice on the same relay would count each click twice, so this belongs in the one-time
// start.
void MultClickEventTrigger::OnStart() { ChainClick(this, &MultClickEventTrigger::OnMultClickHandler); }

void MultClickEventTrigger::OnMultClickHandler() {
    // Clicks after the report are not queued, so the queue does not grow while waiting for
    // ResetFinish.
    if (_isClickFinish) return;
    if (!CountClick(_clickTimeQueue, _needClickCount, _maxClickDeltaTime)) return;
    _isClickFinish = true;
    onMultClick.Invoke("MultClickEventTrigger");
}

void LongPressClickEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<LongPressClickEventTrigger>("LongPressClickEventTrigger")
        .Inherit<CustomEventTrigger>()
        .Field("pressTriggerTime", &LongPressClickEventTrigger::pressTriggerTime)
        .Field("needClickCount", &LongPressClickEventTrigger::_needClickCount)
        .Field("maxClickDeltaTime", &LongPressClickEventTrigger::_maxClickDeltaTime);
}

void LongPressClickEventTrigger::ResetFinish() {
    _isPressFinish = false;
    pointDownTime = engine::Time::time();
    _isClickFinish = false;
    _clickTimeQueue = {};
}

void LongPressClickEventTrigger::OnStart() { ChainClick(this, &LongPressClickEventTrigger::OnMultClickHandler); }

void LongPressClickEventTrigger::OnUpdate() {
    // The hold and the click run keep separate finish flags, so one report does not block the
    // other.
    if (_isPressFinish || !_isPress) return;
    if (engine::Time::time() - pointDownTime < pressTriggerTime) return;
    _isPressFinish = true;
    onLongPress.Invoke("LongPressClickEventTrigger");
}

void LongPressClickEventTrigger::OnMultClickHandler() {
    if (_isClickFinish) return;
    if (!CountClick(_clickTimeQueue, _needClickCount, _maxClickDeltaTime)) return;
    // Set ahead of the callbacks, as for the long press, so that a ResetFinish called from one of
    // them lasts.
    _isClickFinish = true;
    onMultClick.Invoke("LongPressClickEventTrigger");
}
