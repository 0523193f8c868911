#pragma once

/// The frame's shared values.
struct Global {
    /// Seconds of the current frame, as the engine reports it; written by the root object at the
    /// start of its per-frame step and read by the timer manager.
    static inline float deltaTime = 0.0f;
};
