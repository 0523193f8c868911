#pragma once
#include <functional>
#include <memory>

#include "engine/audio/AudioMixer.h"

namespace engine {

/// The process's sound output: an SDL audio device fed by the mixer, or, without a device or
/// when muted, the same mixer moved on by the clock so that sources still end on time.
class AudioEngine {
public:
    /// Opens the output (once; later calls return the open engine). `mute` never opens a device.
    static AudioEngine& Open(bool mute);
    /// The open engine; opens a silent one on first use if the runner opened none.
    static AudioEngine& Get();
    /// The open engine, or nullptr (never opens one).
    static AudioEngine* Current();
    /// Closes the device (the runner's shutdown); the next Get opens a silent engine.
    static void Close();

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    AudioMixer& GetMixer() { return _mixer; }
    /// True when sound reaches a device.
    bool HasDevice() const { return _device != 0; }
    int OutputRate() const { return _rate; }

    /// Silent engines read elapsed time from here (seconds, monotonic); by default the current
    /// world's real time, so headless runs stay deterministic.
    void SetSilentClock(std::function<double()> clock);
    /// Brings silent voices up to the clock; sources call it before reading their state.
    void Sync();
    /// Stops or restarts the device's output while the application is paused.
    void SetPaused(bool paused);

private:
    AudioEngine() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    AudioMixer _mixer;
    uint32_t _device = 0;
    int _rate = 48000;
    int _channels = 2;
    std::function<double()> _clock;
    double _lastClock = -1;
    bool _subsystem = false;
};

}  // namespace engine
