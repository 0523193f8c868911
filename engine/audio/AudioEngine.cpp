#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
std::unique_ptr<AudioEngine> g_engine;

// While SDL looks for a device, its back ends (the ALSA library above all) write their own
// complaints straight to standard error; without a device our one line says all there is, so
// the descriptor points at /dev/null for that time. Our log lines still reach the log file.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        _saved = ::dup(STDERR_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved = -1;
};

double WorldRealTime() {
    World* world = World::CurrentOrNull();
    return world ? world->GetClock().RealtimeSinceStartup() : 0.0;
}
}  // namespace

AudioEngine& AudioEngine::Open(bool mute) {
    if (g_engine) return *g_engine;
    g_engine.reset(new AudioEngine());
    AudioEngine& e = *g_engine;
    SDL_AudioSpec have{};
    if (mute) {
        EngineLog::Plain("[Audio] muted: sources play silently");
        return e;
    }
    std::string failure;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
        } else {
            e._subsystem = true;
            SDL_AudioSpec want{};
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = &AudioEngine::Callback;
            want.userdata = &e;
            e._device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (e._device == 0) failure = SDL_GetError();
        }
    }
    if (e._device == 0) {
        EngineLog::Plain("[Audio] no sound device (" + failure + "): sources play silently");
        return e;
    }
    e._rate = have.freq;
    e._channels = have.channels;
    SDL_PauseAudioDevice(e._device, 0);
    return e;
}

AudioEngine& AudioEngine::Get() { return g_engine ? *g_engine : Open(true); }

AudioEngine* AudioEngine::Current() { return g_engine.get(); }

void AudioEngine::Close() { g_engine.reset(); }

AudioEngine::~AudioEngine() {
    if (_device) SDL_CloseAudioDevice(_device);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioEngine::Callback(void* self, uint8_t* stream, int length) {
    auto& e = *static_cast<AudioEngine*>(self);
    int frames = length / static_cast<int>(sizeof(float) * static_cast<size_t>(e._channels));
    e._mixer.Mix(reinterpret_cast<float*>(stream), frames, e._channels, e._rate);
}

void AudioEngine::SetSilentClock(std::function<double()> clock) {
    _clock = std::move(clock);
    _lastClock = -1;
}

void AudioEngine::Sync() {
    if (_device) return;
    double now = _clock ? _clock() : WorldRealTime();
    // A new world (or clock) starts its time again from zero: take that as no time passed.
    if (_lastClock >= 0 && now > _lastClock) _mixer.Advance(now - _lastClock);
    _lastClock = now;
}

void AudioEngine::SetPaused(bool paused) {
    if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

}  // namespace engine
