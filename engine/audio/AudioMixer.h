#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

/// Plays clips on voices and mixes them to interleaved float output. Thread-safe: the sound
/// device's thread calls Mix while the game thread starts and stops voices. Without a device
/// the game calls Advance with the time that passed, so voices still end on time.
class AudioMixer {
public:
    using VoiceId = uint32_t;  ///< 0 is never a voice

    /// Starts a clip from its beginning; returns its voice.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    /// Started and not yet at its end or stopped (a paused voice is still playing).
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    /// Seconds into the clip.
    float GetTime(VoiceId voice) const;
    size_t ActiveVoices() const;

    /// Adds `frames` frames of every playing voice into `out` (cleared first), resampled to
    /// `rate`, with `channels` interleaved output channels (1 or 2).
    void Mix(float* out, int frames, int channels, int rate);
    /// Moves every playing voice on by `seconds` without producing sound.
    void Advance(double seconds);

    float masterVolume = 1.0f;

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static bool Step(Voice& v, double frames);  // false when the voice ran out

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _next = 1;
};

}  // namespace engine
