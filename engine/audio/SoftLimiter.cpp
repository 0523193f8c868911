#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The level a peak is brought to: itself up to the threshold, then a tanh knee that approaches
// the ceiling (reaching it only in float rounding), so that the limited curve has no corner to hear.
float Knee(float peak) {
    if (peak <= SoftLimiter::THRESHOLD) return peak;
    constexpr float room = SoftLimiter::CEILING - SoftLimiter::THRESHOLD;
    return SoftLimiter::THRESHOLD + room * std::tanh((peak - SoftLimiter::THRESHOLD) / room);
}

}  // namespace

void SoftLimiter::Process(float* samples, int frames, int channels, int rate) {
    // One gain for all channels of a frame keeps the stereo image. The gain falls at once to what
    // the frame's peak needs (so no sample gets past the ceiling) and rises back with the release.
    const float release = 1.0f - std::exp(-1.0f / (RELEASE_SECONDS * static_cast<float>(std::max(rate, 1))));
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<size_t>(f) * static_cast<size_t>(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
        // A NaN from a broken clip would poison the gain for good: silence the frame instead.
        if (!std::isfinite(peak)) {
            std::fill(frame, frame + channels, 0.0f);
            continue;
        }
        const float wanted = peak > THRESHOLD ? Knee(peak) / peak : 1.0f;
        _gain = wanted < _gain ? wanted : _gain + (wanted - _gain) * release;
        for (int c = 0; c < channels; ++c) frame[c] *= _gain;
    }
}

}  // namespace engine
