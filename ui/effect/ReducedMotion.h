#pragma once

/// The player's wish for a calmer screen: while it is on, nothing pulses, bobs or moves the
/// whole view (the pulsing bomb, the guide's bobbing finger, the camera's shake and the pages'
/// glide stay still).
/// Effects read it each time they would start. Main thread only.
struct ReducedMotion {
    static bool On() { return _on; }
    static void Set(bool on) { _on = on; }

private:
    static inline bool _on = false;
};
