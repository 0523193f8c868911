#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

/// A sound in memory: 32-bit float samples, interleaved by channel, at the clip's own rate.
class AudioClip {
public:
    AudioClip(std::vector<float> samples, int channels, int frequency);

    /// Reads a WAV file (any encoding SDL reads); nullptr with a log line on failure.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    /// Decodes WAV bytes in memory.
    static std::shared_ptr<AudioClip> DecodeWav(const void* data, size_t size, const std::string& nameForLog);

    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    /// Sample frames (one sample per channel each).
    size_t Frames() const { return _samples.size() / static_cast<size_t>(_channels); }
    /// Seconds.
    float Length() const { return static_cast<float>(Frames()) / static_cast<float>(_frequency); }
    const std::vector<float>& Samples() const { return _samples; }

    std::string name;

private:
    std::vector<float> _samples;
    int _channels;
    int _frequency;
};

/// A WAV file from content ("Audio/beat" → Audio/beat.wav).
class AudioClipAsset final : public Asset {
public:
    std::shared_ptr<AudioClip> clip;
};

}  // namespace engine
