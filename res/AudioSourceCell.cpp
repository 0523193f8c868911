#include "res/AudioSourceCell.h"

#include <cmath>

#include "core/timer/TimerManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "res/SoundManager.h"

namespace BaseFramework {

void AudioSourceCell::Register(engine::ComponentRegistry& registry) {
    registry.Add<AudioSourceCell>("AudioSourceCell").Field("audioSource", &AudioSourceCell::audioSource);
}

// The instance identifier is given to every object as it is made, clones included.
AudioSourceCell::AudioSourceCell() { Id = GetInstanceID(); }

AudioSourceCell::~AudioSourceCell() = default;

AudioSourceCell* AudioSourceCell::SetLoop(int32_t value) {
    loop = value;
    if (auto* source = audioSource.Get()) source->SetLoop(loop <= 0);
    return this;
}

AudioSourceCell* AudioSourceCell::SetDuration(float seconds) {
    duration = seconds;
    return this;
}

AudioSourceCell* AudioSourceCell::SetDelay(float seconds) {
    delay = seconds;
    return this;
}

AudioSourceCell* AudioSourceCell::SetInterval(float seconds) {
    interval = seconds;
    return this;
}

AudioSourceCell* AudioSourceCell::SetVol(float volume) {
    vol = volume;
    if (auto* source = audioSource.Get()) source->SetVolume(volume);
    return this;
}

AudioSourceCell* AudioSourceCell::SetAudioPlayType(AudioPlayType type) {
    audioPlayType = type;
    return this;
}

AudioSourceCell* AudioSourceCell::SetClip(std::shared_ptr<engine::AudioClip> value) {
    clip = std::move(value);
    if (auto* source = audioSource.Get()) source->SetClip(clip);
    return this;
}

AudioSourceCell* AudioSourceCell::SetClipName(std::string name) {
    clipName = std::move(name);
    return this;
}

std::string AudioSourceCell::PlayTimerKey() const { return std::to_string(Id); }

std::string AudioSourceCell::EndTimerKey() const { return std::to_string(Id) + "_a"; }

void AudioSourceCell::Play() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) {
        engine::EngineLog::Error("[AudioSourceCell] " + GetName() + " has no audio source: its prototype lacks one");
        ReturnToPool();
        return;
    }
    if (!SoundManager::CanPlay(this)) {
        ReturnToPool();
        return;
    }
    SoundManager::OnRecordPlay(this);
    if (source->GetLoop()) {
        source->Play();
        return;
    }
    // Timers hold a weak reference: a cell destroyed with its scene must not be touched again.
    engine::Ref<AudioSourceCell> self(this);
    auto back = [self] {
        if (AudioSourceCell* cell = self.Get()) cell->ReturnToPool();
    };
    const float len = clip ? clip->Length() : 0.0f;
    const std::string playKey = PlayTimerKey();
    if (duration == 0) {
        source->Play();
        TimerManager::Start(playKey, back, len);
        return;
    }
    // Repeats fill the duration; a cell without a clip has nothing to repeat (and a clip length
    // of 0 would ask for endless firings), so only its end is timed.
    if (len > 0) {
        const auto times = static_cast<int32_t>(std::ceil(duration / len));
        TimerManager::Start(playKey, [self] {
            if (AudioSourceCell* cell = self.Get())
                if (engine::AudioSource* s = cell->audioSource.Get()) s->Play();
        }, delay, len, times);
    }
    TimerManager::Start(EndTimerKey(), [playKey, back] {
        TimerManager::Stop(playKey);
        back();
    }, delay + duration);
}

void AudioSourceCell::Pause() {
    TimerManager::PauseOrResume(PlayTimerKey(), true);
    TimerManager::PauseOrResume(EndTimerKey(), true);
    if (auto* source = audioSource.Get()) source->Pause();
}

void AudioSourceCell::Resume() {
    if (auto* source = audioSource.Get()) source->UnPause();
    TimerManager::PauseOrResume(PlayTimerKey(), false);
    TimerManager::PauseOrResume(EndTimerKey(), false);
}

void AudioSourceCell::Stop() { ReturnToPool(); }

void AudioSourceCell::StopTimers() {
    TimerManager::Stop(PlayTimerKey());
    TimerManager::Stop(EndTimerKey());
}

void AudioSourceCell::OnRecycle() {
    // The manager is told first, while the cell still has its play type: a single-instance
    // clip's registration is released only for a cell of that type.
    SoundManager::OnRecyle(this);
    loop = 1;
    duration = 0;
    delay = 0;
    interval = 0;
    if (auto* source = audioSource.Get()) {
        source->SetLoop(false);
        source->SetVolume(1);
        source->SetChannel(engine::AudioChannel::Effects);
        source->Stop();
    }
    audioPlayType = AudioPlayType::Normal;
    StopTimers();
    MonoRecycleItem<>::OnRecycle();
}

void AudioSourceCell::OnDestroy() {
    // Destroyed while out of the pool (its scene went away): let the clip start again later.
    SoundManager::OnRecyle(this);
    StopTimers();
}

}  // namespace BaseFramework
