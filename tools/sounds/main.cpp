// Synthesises the game's short sound clips into <out>/<name>.wav (44.1 kHz, 16-bit, mono):
// "beat", "thud", "boom", "whoosh", "coin", "click", "cheer" and "levelup". Every clip is shaped by envelopes and filters,
// starts and ends at silence, and peaks at -1 dBFS; the noise is seeded, so builds are identical.
// Beside them it writes "music": a quiet, seamless 24-second loop (22.05 kHz) of soft pads, a
// round bass and a mallet arpeggio, whose last sample runs straight into its first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr float PI = 3.14159265358979f;
constexpr float PEAK = 0.891f;  // -1 dBFS

using Samples = std::vector<float>;

Samples Silence(float seconds) { return Samples(static_cast<size_t>(seconds * RATE), 0.0f); }
float TimeOf(size_t i) { return static_cast<float>(i) / RATE; }

/// Seeded white noise in -1..1 (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1) {}
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t _state;
};

/// Exponential decay with time constant `tau` seconds after a linear attack of `attack` seconds.
float Decay(float t, float attack, float tau) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

/// A raised-cosine swell: 0 at `start`, 1 at `peak`, 0 again at `end`.
float Swell(float t, float start, float peak, float end) {
    if (t <= start || t >= end) return 0.0f;
    float k = t < peak ? (t - start) / (peak - start) : (end - t) / (end - peak);
    return 0.5f - 0.5f * std::cos(PI * k);
}

/// A sine whose frequency glides exponentially from f0 towards f1 with time constant `tau`.
class Sweep {
public:
    Sweep(float f0, float f1, float tau) : _f0(f0), _f1(f1), _tau(tau) {}
    float Next(float t) {
        float f = _f1 + (_f0 - _f1) * std::exp(-t / _tau);
        _phase += 2 * PI * f / RATE;
        if (_phase > 2 * PI) _phase -= 2 * PI;
        return std::sin(_phase);
    }

private:
    float _f0, _f1, _tau, _phase = 0;
};

/// Chamberlin state-variable filter: low-pass and band-pass outputs of one resonant stage.
class StateVariable {
public:
    void Set(float cutoff, float q) {
        _f = 2.0f * std::sin(PI * std::min(cutoff, RATE / 6.0f) / RATE);
        _damp = 1.0f / q;
    }
    void Run(float in) {
        _low += _f * _band;
        float high = in - _low - _damp * _band;
        _band += _f * high;
    }
    float Low() const { return _low; }
    float Band() const { return _band; }

private:
    float _f = 0.1f, _damp = 1.0f, _low = 0, _band = 0;
};

/// First-order high-pass: removes rumble and any DC the recipes leave.
void HighPass(Samples& s, float cutoff) {
    float rc = 1.0f / (2 * PI * cutoff), dt = 1.0f / RATE, a = rc / (rc + dt);
    float prevIn = 0, prevOut = 0;
    for (float& x : s) {
        float out = a * (prevOut + x - prevIn);
        prevIn = x;
        prevOut = out;
        x = out;
    }
}

/// First-order low-pass: takes the hiss off the top of filtered noise.
void LowPass(Samples& s, float cutoff) {
    float dt = 1.0f / RATE, rc = 1.0f / (2 * PI * cutoff), a = dt / (rc + dt);
    float y = 0;
    for (float& x : s) {
        y += a * (x - y);
        x = y;
    }
}

/// Short fades at both ends (so a clip never starts or stops with a click), gentle saturation
/// of the loudest moments, and the level brought to the common peak.
void Finish(Samples& s, float fadeIn, float fadeOut) {
    size_t in = static_cast<size_t>(fadeIn * RATE), out = static_cast<size_t>(fadeOut * RATE);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    if (peak <= 0) return;
    for (float& x : s) x = std::tanh(1.4f * x / peak) / std::tanh(1.4f);
    for (float& x : s) x *= PEAK;
}

// --- the clips -----------------------------------------------------------------------------

/// A round drum hit: a pitch-dropping sine body under a short bright attack.
Samples Beat() {
    Samples s = Silence(0.36f);
    Sweep body(190, 52, 0.035f);
    Noise noise(0xbea7);
    StateVariable snap;
    snap.Set(3500, 0.8f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float tone = body.Next(t) * Decay(t, 0.002f, 0.09f);
        snap.Run(noise.Next());
        float click = snap.Band() * Decay(t, 0.0005f, 0.006f);
        s[i] = tone + 0.35f * click;
    }
    HighPass(s, 30);
    Finish(s, 0.001f, 0.03f);
    return s;
}

/// A heavy landing: low sine falling in pitch, with a muffled noise thump on top.
Samples Thud() {
    Samples s = Silence(0.5f);
    Sweep body(125, 48, 0.06f);
    Noise noise(0x7bd);
    StateVariable muffle;
    muffle.Set(420, 0.9f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        muffle.Run(noise.Next());
        float thump = muffle.Low() * Decay(t, 0.001f, 0.045f);
        float tone = body.Next(t) * Decay(t, 0.003f, 0.14f);
        s[i] = tone + 1.6f * thump;
    }
    HighPass(s, 25);
    Finish(s, 0.001f, 0.06f);
    return s;
}

/// An explosion: a deep falling body, a bright crack at the start and a long rumble of filtered
/// noise that dies away.
Samples Boom() {
    Samples s = Silence(1.1f);
    Sweep body(95, 32, 0.12f);
    Noise noise(0xb00b);
    StateVariable rumble, crack;
    rumble.Set(260, 0.7f);
    crack.Set(2400, 0.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float n = noise.Next();
        rumble.Run(n);
        crack.Run(n);
        float tone = body.Next(t) * Decay(t, 0.004f, 0.22f);
        s[i] = 0.9f * tone + 1.8f * rumble.Low() * Decay(t, 0.006f, 0.3f) + 0.5f * crack.Band() * Decay(t, 0.0008f, 0.03f);
    }
    HighPass(s, 28);
    Finish(s, 0.001f, 0.25f);
    return s;
}

/// Air rushing past: noise through a resonant band that sweeps up and back down, in a swell.
Samples Whoosh() {
    Samples s = Silence(0.6f);
    Noise noise(0x5005);
    StateVariable band;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        float k = t / 0.6f;
        float centre = 320.0f + 1500.0f * std::sin(PI * std::pow(k, 0.8f));
        band.Set(centre, 1.8f);
        band.Run(noise.Next());
        s[i] = band.Band() * Swell(t, 0.0f, 0.24f, 0.6f);
    }
    HighPass(s, 120);
    LowPass(s, 2800);
    Finish(s, 0.002f, 0.02f);
    return s;
}

/// A bright pick-up chime: two quick notes a fourth apart, each a bell-like stack of partials
/// whose upper partials fade first.
Samples Coin() {
    Samples s = Silence(0.5f);
    auto note = [&](float start, float freq, float tau, float level) {
        const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.32f, 0.55f}, {3.0f, 0.12f, 0.35f}, {4.2f, 0.05f, 0.25f}};
        for (size_t i = static_cast<size_t>(start * RATE); i < s.size(); ++i) {
            float t = TimeOf(i) - start;
            float v = 0;
            for (const auto& p : partials) v += p[1] * std::sin(2 * PI * freq * p[0] * t) * Decay(t, 0.002f, tau * p[2]);
            s[i] += level * v;
        }
    };
    note(0.0f, 987.77f, 0.05f, 0.8f);   // B5, cut short by the next note's brightness
    note(0.075f, 1318.51f, 0.14f, 1.0f);  // E6, rings out
    HighPass(s, 200);
    Finish(s, 0.001f, 0.05f);
    return s;
}

/// An upgrade bought: a quick rising arpeggio of three bright, bell-like notes over a soft upward
/// swish, short enough to repeat while a button is held.
Samples LevelUp() {
    Samples s = Silence(0.36f);
    auto note = [&](float start, float freq, float tau, float level) {
        const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.25f, 0.5f}, {3.0f, 0.08f, 0.3f}};
        for (size_t i = static_cast<size_t>(start * RATE); i < s.size(); ++i) {
            float t = TimeOf(i) - start;
            float v = 0;
            for (const auto& p : partials) v += p[1] * std::sin(2 * PI * freq * p[0] * t) * Decay(t, 0.003f, tau * p[2]);
            s[i] += level * v;
        }
    };
    note(0.0f, 783.99f, 0.06f, 0.7f);    // G5
    note(0.055f, 1046.5f, 0.07f, 0.8f);  // C6
    note(0.11f, 1318.51f, 0.12f, 1.0f);  // E6, rings out
    Noise noise(0x1e7e1);
    StateVariable swish;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        swish.Set(1500 + 5000 * std::min(1.0f, t / 0.2f), 1.5f);
        swish.Run(noise.Next());
        s[i] += 0.18f * swish.Band() * Swell(t, 0.0f, 0.1f, 0.22f);
    }
    HighPass(s, 250);
    Finish(s, 0.001f, 0.06f);
    return s;
}

/// A crisp button tick: a short high tone over a tiny noise snap and a soft low knock.
Samples Click() {
    Samples s = Silence(0.07f);
    Noise noise(0xc11c);
    StateVariable snap;
    snap.Set(5000, 1.2f);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = TimeOf(i);
        snap.Run(noise.Next());
        float tick = std::sin(2 * PI * 2100 * t) * Decay(t, 0.0005f, 0.007f);
        float knock = std::sin(2 * PI * 620 * t) * Decay(t, 0.001f, 0.012f);
        s[i] = 0.8f * tick + 0.5f * knock + 0.4f * snap.Band() * Decay(t, 0.0003f, 0.002f);
    }
    HighPass(s, 80);
    Finish(s, 0.0005f, 0.01f);
    return s;
}

/// An achievement's little fanfare: three bell notes rising through a major chord, the last one
/// ringing out over a soft shimmer. A touch under the other clips' peak, so it sits at -1.4 dBFS.
Samples Cheer() {
    Samples s = Silence(0.85f);
    auto bell = [&](float start, float freq, float tau, float level) {
        const float partials[][3] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.28f, 0.6f}, {3.01f, 0.1f, 0.4f}, {5.4f, 0.03f, 0.2f}};
        for (size_t i = static_cast<size_t>(start * RATE); i < s.size(); ++i) {
            float t = TimeOf(i) - start;
            float v = 0;
            for (const auto& p : partials) v += p[1] * std::sin(2 * PI * freq * p[0] * t) * Decay(t, 0.003f, tau * p[2]);
            s[i] += level * v;
        }
    };
    bell(0.0f, 783.99f, 0.08f, 0.7f);    // G5
    bell(0.09f, 987.77f, 0.08f, 0.8f);   // B5
    bell(0.18f, 1174.66f, 0.22f, 1.0f);  // D6, rings out
    Noise noise(0xc4ee);
    StateVariable air;
    air.Set(6000, 2.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        air.Run(noise.Next());
        s[i] += 0.05f * air.Band() * Swell(TimeOf(i), 0.15f, 0.3f, 0.7f);
    }
    HighPass(s, 180);
    Finish(s, 0.001f, 0.12f);
    for (float& x : s) x *= 0.85f / PEAK;
    return s;
}

// --- the music loop ----------------------------------------------------------------------------

constexpr int MUSIC_RATE = 22050;
constexpr float MUSIC_PEAK = 0.3f;  // about -10 dBFS: music that sits under the game
constexpr float MUSIC_BEAT = 60.0f / 80.0f;  // 80 beats a minute
constexpr int MUSIC_BARS = 8;                // four beats each

/// The frequency of a note by its number (69 is A4 at 440 Hz).
float Note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

/// A loop being written: every note is added modulo its length, so a note ringing past the end
/// carries on at the start and the loop has no seam.
class Loop {
public:
    explicit Loop(float seconds) : _s(static_cast<size_t>(seconds * MUSIC_RATE), 0.0f) {}
    /// Adds `voice(t)` for `length` seconds from `start`.
    void Add(float start, float length, const std::function<float(float)>& voice) {
        const auto from = static_cast<size_t>(start * MUSIC_RATE);
        const auto count = static_cast<size_t>(length * MUSIC_RATE);
        for (size_t k = 0; k < count; ++k) _s[(from + k) % _s.size()] += voice(static_cast<float>(k) / MUSIC_RATE);
    }
    Samples& Data() { return _s; }

private:
    Samples _s;
};

/// A soft pad note: two slightly detuned sines and a quiet octave, swelling in and out.
std::function<float(float)> Pad(float freq, float length) {
    return [freq, length](float t) {
        float v = std::sin(2 * PI * freq * 0.9985f * t) + std::sin(2 * PI * freq * 1.0015f * t) +
                  0.25f * std::sin(2 * PI * freq * 2.0f * t);
        return 0.5f * v * Swell(t, 0.0f, 0.6f, length);
    };
}

/// A round bass note with a gentle attack and a long decay.
std::function<float(float)> Bass(float freq) {
    return [freq](float t) {
        return (std::sin(2 * PI * freq * t) + 0.15f * std::sin(2 * PI * freq * 2 * t)) * Decay(t, 0.015f, 0.45f);
    };
}

/// A mallet note: a sine with a whisper of overtones that fade faster than the tone.
std::function<float(float)> Mallet(float freq) {
    return [freq](float t) {
        return std::sin(2 * PI * freq * t) * Decay(t, 0.004f, 0.4f) +
               0.18f * std::sin(2 * PI * freq * 2 * t) * Decay(t, 0.002f, 0.12f) +
               0.05f * std::sin(2 * PI * freq * 3 * t) * Decay(t, 0.001f, 0.05f);
    };
}

/// The loop: C, A minor, F and G, twice, with the arpeggio rising in the first half and turning
/// in the second; the bass on the first and third beat, the pads held a bar each.
Samples Music() {
    const float bar = 4 * MUSIC_BEAT;
    Loop loop(MUSIC_BARS * bar);
    // Each chord: bass root, then the pad's and the arpeggio's notes.
    const int chords[4][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 59, 62, 67}};
    const int rising[8] = {0, 1, 2, 1, 3, 2, 1, 2};
    const int turning[8] = {3, 2, 1, 2, 0, 1, 2, 1};
    for (int b = 0; b < MUSIC_BARS; ++b) {
        const int* c = chords[b % 4];
        const float at = static_cast<float>(b) * bar;
        for (int n = 1; n < 4; ++n) loop.Add(at, bar * 1.25f, [p = Pad(Note(c[n]), bar * 1.25f)](float t) { return 0.16f * p(t); });
        for (int beat : {0, 2}) loop.Add(at + static_cast<float>(beat) * MUSIC_BEAT, 1.4f, [v = Bass(Note(c[0]))](float t) { return 0.45f * v(t); });
        const int* pattern = b < MUSIC_BARS / 2 ? rising : turning;
        for (int e = 0; e < 8; ++e) {
            const int index = pattern[e];
            const int midi = index == 3 ? c[1] + 12 : c[1 + index];
            const float level = e % 2 == 0 ? 0.3f : 0.22f;  // the beats a little stronger than the offbeats
            loop.Add(at + static_cast<float>(e) * MUSIC_BEAT / 2, 1.6f, [v = Mallet(Note(midi + 12)), level](float t) { return level * v(t); });
        }
    }
    Samples& s = loop.Data();
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    if (peak > 0)
        for (float& x : s) x *= MUSIC_PEAK / peak;
    return s;
}

bool WriteWav(const std::filesystem::path& file, const Samples& s, uint32_t rate = RATE) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float x : s) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: %s --out DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    const std::pair<const char*, std::function<Samples()>> clips[] = {
        {"beat", Beat}, {"thud", Thud}, {"boom", Boom}, {"whoosh", Whoosh}, {"coin", Coin}, {"click", Click}, {"cheer", Cheer},
        {"levelup", LevelUp}};
    for (const auto& [name, make] : clips) {
        std::filesystem::path file = dir / (std::string(name) + ".wav");
        if (!WriteWav(file, make())) {
            std::fprintf(stderr, "sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    const std::filesystem::path music = dir / "music.wav";
    if (!WriteWav(music, Music(), MUSIC_RATE)) {
        std::fprintf(stderr, "sounds: cannot write %s\n", music.string().c_str());
        return 1;
    }
    return 0;
}
