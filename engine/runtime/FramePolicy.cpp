/*
 * Derives a pacing mode from focus, visibility and last input, then turns it into the next frame's
 * start time.
 */
#include "engine/runtime/FramePolicy.h"

namespace engine {

void FramePolicy::SetFocused(bool focused, double now) {
    // Only the change to focused counts as input; a repeated report does not restart the idle
    // timer.
    if (focused && !_focused) _lastInput = now;
    _focused = focused;
}

void FramePolicy::SetHidden(bool hidden, double now) {
    if (!hidden && _hidden) _lastInput = now;
    _hidden = hidden;
}

FramePolicy::Mode FramePolicy::ModeAt(double now) const {
    if (_hidden) return Mode::Hidden;
    if (!_focused || now - _lastInput >= _settings.idleAfterSeconds) return Mode::Idle;
    return Mode::Active;
}

FramePolicy::Wait FramePolicy::After(double frameStart, double activeInterval, double now) const {
    const double active = frameStart + (activeInterval > 0 ? activeInterval : 0);
    if (ModeAt(now) != Mode::Idle || _settings.idleFrameRate <= 0) return {active, false};
    const double idle = frameStart + 1.0 / _settings.idleFrameRate;
    // Not sooner than the game's own pace would start it either.
    return {idle > active ? idle : active, true};
}

}  // namespace engine
