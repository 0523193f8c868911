/*
 * Loads WAV data through SDL into interleaved float samples, keeping the source's rate and channel
 * count. LoadWav reads the whole file into memory and passes it to DecodeWav, which converts the
 * format and builds the clip. Failures are logged and give nullptr.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::vector<float> samples, int channels, int frequency)
    : _samples(std::move(samples)), _channels(std::max(channels, 1)), _frequency(std::max(frequency, 1)) {
    // Drops a trailing partial frame, so 7 samples in 2 channels become 6. The channel count was
    // raised to at least 1 above, which keeps this modulo and the later divisions valid.
    _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

std::shared_ptr<AudioClip> AudioClip::DecodeWav(const void* data, size_t size, const std::string& nameForLog) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close the stream, on failure too, so it is not closed here.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        EngineLog::Warning("[Audio] cannot read " + nameForLog + ": " + SDL_GetError());
        return nullptr;
    }
    // Keep the clip's rate and channels; only the sample format is made float here.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, wavFormat.channels, wavFormat.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        EngineLog::Warning("[Audio] cannot convert " + nameForLog + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size: 16-bit
    // samples double in size as floats.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    size_t bytes = length;
    // Zero means that the data is already float in this layout, and the copied bytes are used as
    // they are.
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        SDL_ConvertAudio(&cvt);
        bytes = static_cast<size_t>(cvt.len_cvt);
    }
    std::vector<float> samples(bytes / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    auto clip = std::make_shared<AudioClip>(std::move(samples), wavFormat.channels, wavFormat.freq);
    clip->name = nameForLog;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        EngineLog::Warning("[Audio] cannot open " + path);
        return nullptr;
    }
    Sint64 size = SDL_RWsize(rw);
    std::vector<Uint8> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    size_t read = bytes.empty() ? 0 : SDL_RWread(rw, bytes.data(), 1, bytes.size());
    SDL_RWclose(rw);
    // An empty or unreadable file arrives here with 0 bytes and is reported by DecodeWav under its
    // path.
    return DecodeWav(bytes.data(), read, path);
}

}  // namespace engine
