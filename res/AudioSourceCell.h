#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/pool/MonoRecycleItem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Ref.h"

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework {

/// How a clip may overlap itself: `Single_Ori` allows one cell of a clip at a time;
/// `Single_Current` behaves as `Normal`.
enum class AudioPlayType : int32_t { Normal = 0, Single_Current = 1, Single_Ori = 2 };

/// One pooled sound player: configure it (the setters chain), then Play(). It goes back to its
/// pool by itself when its sound is over, or at Stop(). Made from the prototype
/// "PoolPrototype/AudioSourceCell", which carries the engine audio source. Main thread only.
class AudioSourceCell final : public MonoRecycleItem<AudioSourceCell> {
public:
    /// Registers the component and its content field "audioSource" (once per process).
    static void Register(engine::ComponentRegistry& registry);
    AudioSourceCell();
    ~AudioSourceCell() override;

    int32_t Id = 0;                  ///< the cell's instance identifier; key of the cell and its timers
    int32_t loop = 1;                ///< 0 or less: the audio source loops until the cell is stopped
    float duration = 0;              ///< seconds; 0 plays the clip once, otherwise repeats it this long
    float delay = 0;                 ///< seconds before a timed (duration ≠ 0) sound starts
    float interval = 0;              ///< least seconds between two starts of the same clip
    float vol = 1;                   ///< the volume given to the audio source
    AudioPlayType audioPlayType = AudioPlayType::Normal;
    std::string clipName;            ///< "Audio/" + the clip's name
    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<engine::AudioSource> audioSource;  ///< content "audioSource": plays the clip

    AudioSourceCell* SetLoop(int32_t value);
    AudioSourceCell* SetDuration(float seconds);
    AudioSourceCell* SetDelay(float seconds);
    AudioSourceCell* SetInterval(float seconds);
    AudioSourceCell* SetVol(float volume);  ///< also sets the audio source's volume
    AudioSourceCell* SetAudioPlayType(AudioPlayType type);
    AudioSourceCell* SetClip(std::shared_ptr<engine::AudioClip> value);  ///< also gives it to the audio source
    AudioSourceCell* SetClipName(std::string name);

    /// Starts the sound, or sends the cell back at once when the clip may not start now.
    void Play();
    /// Pauses the audio source and both of the cell's timers.
    void Pause();
    /// Continues the audio source and both timers.
    void Resume();
    /// Sends the cell back to its pool (which stops its sound).
    void Stop();

    /// Back in the pool: settings to their defaults, the source stopped, the timers stopped,
    /// the manager told, then the recycle callbacks.
    void OnRecycle() override;
    using MonoRecycleItem<>::OnRecycle;
    void OnDestroy() override;

    /// The key of the timer that plays the clip (the Id in decimal) and of the end timer.
    std::string PlayTimerKey() const;
    std::string EndTimerKey() const;

private:
    void StopTimers();
};

}  // namespace BaseFramework
