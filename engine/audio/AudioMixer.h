#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/SoftLimiter.h"

namespace engine {

class AudioClip;

/// The mixer's two groups of voices, each with a volume of its own: the game's sound effects and
/// its music, so that a player can silence one without the other.
enum class AudioChannel : uint8_t { Effects = 0, Music = 1 };

/// Plays clips on voices and mixes them to interleaved float output. Thread-safe: the sound
/// device's thread calls Mix while the game thread starts and stops voices. Without a device
/// the game calls Advance with the time that passed, so voices still end on time.
class AudioMixer {
public:
    using VoiceId = uint32_t;  ///< 0 is never a voice

    /// At most this many voices of one clip sound at once; a further start fades the oldest out.
    static constexpr int MAX_VOICES_PER_CLIP = 3;
    /// Seconds over which a voice pushed out by a newer one of its clip fades to silence.
    static constexpr double FADE_OUT_SECONDS = 0.03;

    /// Starts a clip from its beginning on a channel; returns its voice. When MAX_VOICES_PER_CLIP
    /// voices of the clip already sound, the oldest of them fades out over FADE_OUT_SECONDS.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                 AudioChannel channel = AudioChannel::Effects);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    /// Moves a playing voice to another channel.
    void SetChannel(VoiceId voice, AudioChannel channel);
    /// The volume every voice of a channel is multiplied by (1 at start; 0 silences it).
    void SetChannelVolume(AudioChannel channel, float volume);
    float GetChannelVolume(AudioChannel channel) const;
    /// Started and not yet at its end or stopped (a paused voice is still playing).
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    /// Seconds into the clip.
    float GetTime(VoiceId voice) const;
    size_t ActiveVoices() const;

    /// Adds `frames` frames of every playing voice into `out` (cleared first), resampled to
    /// `rate`, with `channels` interleaved output channels (1 or 2), through the soft limiter:
    /// no output sample goes past SoftLimiter::CEILING.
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
        AudioChannel channel = AudioChannel::Effects;
        double fadeLeft = -1;  // seconds of fade-out left; negative while not fading
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static bool Step(Voice& v, double frames);  // false when the voice ran out
    static bool Done(const Voice& v);
    void FadeOldestBeyondLimit(const AudioClip* clip);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _next = 1;
    std::array<float, 2> _channelVolume{1.0f, 1.0f};
    SoftLimiter _limiter;
};

}  // namespace engine
