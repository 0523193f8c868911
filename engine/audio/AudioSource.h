#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// Plays a clip (2D, not positioned). Stops when its object is deactivated or destroyed.
class AudioSource final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;  ///< content "clip": the path of a WAV file
    bool playOnAwake = false;         ///< content "playOnAwake": start when activated

    /// Starts the clip from its beginning (restarts it when already playing).
    void Play();
    void Stop();
    void Pause();
    /// Continues a paused clip where it stopped.
    void UnPause();
    /// Started, not stopped, not yet at its end (a paused clip still counts).
    bool IsPlaying() const;
    bool IsPaused() const;
    /// Seconds into the clip.
    float GetTime() const;

    float GetVolume() const { return _volume; }
    void SetVolume(float volume);   ///< content "volume"
    bool GetLoop() const { return _loop; }
    void SetLoop(bool loop);        ///< content "loop"
    AudioChannel GetChannel() const { return _channel; }
    /// The mixer channel the source plays on (effects unless set); content "music" puts it on
    /// the music channel.
    void SetChannel(AudioChannel channel);
    bool IsMusic() const { return _channel == AudioChannel::Music; }
    void SetMusic(bool music) { SetChannel(music ? AudioChannel::Music : AudioChannel::Effects); }
    void SetClip(std::shared_ptr<AudioClip> c) { clip = std::move(c); }
    /// The clip's length in seconds, 0 without a clip.
    float ClipLength() const { return clip ? clip->Length() : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

private:
    float _volume = 1.0f;
    bool _loop = false;
    AudioChannel _channel = AudioChannel::Effects;
    AudioMixer::VoiceId _voice = 0;
};

/// Registers the WAV loader with the resources (once per process).
void RegisterAudioLoaders();
/// Registers AudioSource (once per registry) and the WAV loader.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
