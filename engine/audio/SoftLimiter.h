#pragma once

namespace engine {

/// Keeps a mix's peaks under a ceiling without hard clipping: below the threshold the signal
/// passes untouched, above it the gain follows a soft knee, drops at once and recovers slowly.
/// Not thread-safe; the mixer calls it under its own lock.
class SoftLimiter {
public:
    static constexpr float THRESHOLD = 0.8f;  ///< linear level where limiting starts (about −1.9 dBFS)
    static constexpr float CEILING = 0.891f;  ///< no output sample goes past this (just under −1 dBFS)
    static constexpr float RELEASE_SECONDS = 0.1f;  ///< time constant of the gain's recovery

    /// Limits `frames` interleaved frames of `channels` channels in place, at `rate` frames a second.
    void Process(float* samples, int frames, int channels, int rate);
    /// The gain applied to the last frame (1 when nothing was limited).
    float Gain() const { return _gain; }

private:
    float _gain = 1.0f;
};

}  // namespace engine
