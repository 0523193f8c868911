/*
 * Turns a press into either one normal click or a series of long-press ticks, timed by a routine.
 * A pointer press or BeginHold starts the routine, and release, exit, disabling or destruction
 * stops it. The flag isNormalClick links the two sides: a tick clears it, and the release reads it
 * to decide whether to report a click.
 */
#include "ui/input/ButtonLongPress.h"

#include <algorithm>

#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"

void ButtonLongPress::Register(engine::ComponentRegistry& registry) {
    registry.Add<ButtonLongPress>("ButtonLongPress")
        .Field("holdTime", &ButtonLongPress::holdTime)
        .Field("isRepeat", &ButtonLongPress::isRepeat)
        .Field("acc", &ButtonLongPress::acc)
        .Field("repeatRate", &ButtonLongPress::repeatRate)
        .Field("minRate", &ButtonLongPress::minRate)
        .Field("factor", &ButtonLongPress::factor);
}

void ButtonLongPress::OnPointerDown(engine::PointerEventData&) {
    if (onPointerDown) onPointerDown();
    StartTicking();
}

void ButtonLongPress::OnPointerUp(engine::PointerEventData&) {
    if (onPointerUp) onPointerUp();
    if (isNormalClick && onLongPress) onLongPress(GetSceneObject(), true);
    // Must run before the flag is reset below, as the flag is what tells that this press ticked.
    if (!isNormalClick) _holdEndFrame = engine::Time::frameCount();
    isNormalClick = true;
    Stop();
}

void ButtonLongPress::BeginHold() {
    StartTicking();
    // Set after StartTicking, which clears it. A pointer press during a key's hold clears it as
    // well, so the later EndHold leaves that press alone.
    _heldElsewhere = true;
}

void ButtonLongPress::EndHold() {
    if (!_heldElsewhere) return;
    isNormalClick = true;
    Stop();
}

bool ButtonLongPress::HoldEndedThisFrame() const { return _holdEndFrame == engine::Time::frameCount(); }

void ButtonLongPress::StartTicking() {
    _heldElsewhere = false;
    rate = repeatRate;
    isNormalClick = true;
    // A press that comes while an earlier one still ticks (its release was lost) starts afresh.
    Stop();
    co = GetWorld().StartRoutine(this, isRepeat ? Repeat() : DelayedTick());
}

// Leaves isNormalClick as it is, so a later release still knows whether the press ticked.
void ButtonLongPress::OnPointerExit(engine::PointerEventData&) { Stop(); }
void ButtonLongPress::OnDisable() { Stop(); }
void ButtonLongPress::OnDestroy() { Stop(); }

void ButtonLongPress::LongPressTick() {
    isNormalClick = false;
    if (onLongPress) onLongPress(GetSceneObject(), false);
}

void ButtonLongPress::Stop() {
    _heldElsewhere = false;
    if (co) GetWorld().StopRoutine(co);
    co = {};
}

engine::Routine ButtonLongPress::DelayedTick() {
    co_await engine::WaitSeconds{holdTime};
    // The routine is about to finish, so its handle is dropped before the callback runs and Stop
    // finds nothing to stop.
    co = {};
    LongPressTick();
}

engine::Routine ButtonLongPress::Repeat() {
    co_await engine::WaitSeconds{holdTime};
    for (;;) {
        LongPressTick();
        // Shortened before the wait: with the default values the first tick comes at 0.5 s, and
        // the next waits are 0.18 and 0.16 s.
        if (acc) rate = std::max(minRate, rate - factor);
        co_await engine::WaitSeconds{rate};  // a wait of 0 lasts one frame
    }
}
