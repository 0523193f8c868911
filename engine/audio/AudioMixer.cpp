/*
 * Keeps a list of voices and turns it into sound. Play appends a voice, Mix resamples the voices
 * and sums them into a block of output, and Advance moves the same positions on by elapsed time
 * without writing samples. Both move voices through Step and erase those that Done reports, after
 * which a voice's id is no longer found. The public methods take _mutex themselves; Find, Step,
 * Done and FadeOldestBeyondLimit take no lock, and since the mutex is not recursive they must not
 * call the public ones.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, AudioChannel channel) {
    // Returns 0, an id no voice has, so later calls with it find nothing. Refusing empty clips
    // also keeps a zero length out of the fmod in Step.
    if (!clip || clip->Frames() == 0) return 0;
    std::lock_guard lock(_mutex);
    VoiceId id = _next++;
    // The counter may wrap round; 0 is skipped because it means "no voice".
    if (_next == 0) _next = 1;
    // Taken before the move below empties `clip`; the new voice's shared pointer keeps the object
    // alive.
    const AudioClip* raw = clip.get();
    _voices.push_back({id, std::move(clip), 0.0, std::max(volume, 0.0f), loop, false, channel});
    FadeOldestBeyondLimit(raw);
    return id;
}

// Overlapping starts of one clip (a volley's explosions) add up to a wall of the same sound that
// no limiter can keep clean: past the limit the oldest voice gives way. It fades rather than
// stops, since a cut mid-wave clicks. Voices are kept in start order, so the first found is oldest.
void AudioMixer::FadeOldestBeyondLimit(const AudioClip* clip) {
    // Voices already fading are not counted, paused ones are. With a limit of 3, a fourth start
    // counts 4, so the first voice that isn't fading gets 0.03 seconds left and the count drops to
    // 3.
    int sounding = 0;
    for (const Voice& v : _voices)
        if (v.clip.get() == clip && v.fadeLeft < 0) ++sounding;
    for (Voice& v : _voices) {
        if (sounding <= MAX_VOICES_PER_CLIP) break;
        if (v.clip.get() != clip || v.fadeLeft >= 0) continue;
        v.fadeLeft = FADE_OUT_SECONDS;
        --sounding;
    }
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}
void AudioMixer::Pause(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->paused = true;
}
void AudioMixer::Resume(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->paused = false;
}
void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->volume = std::max(volume, 0.0f);
}
void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->loop = loop;
}
void AudioMixer::SetChannel(VoiceId voice, AudioChannel channel) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->channel = channel;
}
void AudioMixer::SetChannelVolume(AudioChannel channel, float volume) {
    std::lock_guard lock(_mutex);
    _channelVolume[static_cast<size_t>(channel)] = std::max(volume, 0.0f);
}
float AudioMixer::GetChannelVolume(AudioChannel channel) const {
    std::lock_guard lock(_mutex);
    return _channelVolume[static_cast<size_t>(channel)];
}
bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    return Find(voice) != nullptr;
}
bool AudioMixer::IsPaused(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v && v->paused;
}
float AudioMixer::GetTime(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    // The position is in clip frames: frame 22050 of a 44100 Hz clip is 0.5 seconds.
    return v ? static_cast<float>(v->position / v->clip->Frequency()) : 0.0f;
}
size_t AudioMixer::ActiveVoices() const {
    std::lock_guard lock(_mutex);
    return _voices.size();
}

bool AudioMixer::Done(const Voice& v) {
    // Comparing with exactly 0 works because Mix and Advance both clamp the fade there; a voice
    // that isn't fading holds -1.
    return v.position >= static_cast<double>(v.clip->Frames()) || v.fadeLeft == 0;
}

bool AudioMixer::Step(Voice& v, double frames) {
    auto length = static_cast<double>(v.clip->Frames());
    v.position += frames;
    if (v.position < length) return true;
    if (!v.loop) return false;
    // A remainder rather than one subtraction, since a long Advance can pass the end several
    // times. With length 100, position 98 plus 205 gives 303, which wraps to 3.
    v.position = std::fmod(v.position, length);
    return true;
}

void AudioMixer::Advance(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(_mutex);
    std::erase_if(_voices, [seconds](Voice& v) {
        if (v.paused) return false;
        if (v.fadeLeft >= 0) v.fadeLeft = std::max(0.0, v.fadeLeft - seconds);
        // Step never ends a looping voice, so Done is what removes one whose fade has run out.
        return !Step(v, seconds * v.clip->Frequency()) || Done(v);
    });
}

void AudioMixer::Mix(float* out, int frames, int channels, int rate) {
    // Voices are added onto the block, so it has to start at zero.
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        if (v.paused) continue;
        const AudioClip& clip = *v.clip;
        const float* s = clip.Samples().data();
        int cc = clip.Channels();
        auto length = static_cast<double>(clip.Frames());
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves on by 0.5, so
        // every second output frame falls between two clip frames.
        double step = static_cast<double>(clip.Frequency()) / rate;
        float gain = v.volume * masterVolume * _channelVolume[static_cast<size_t>(v.channel)];
        const double fadeStep = 1.0 / rate;
        bool alive = true;
        for (int f = 0; f < frames && alive; ++f) {
            float fade = 1.0f;
            if (v.fadeLeft >= 0) {
                fade = static_cast<float>(v.fadeLeft / FADE_OUT_SECONDS);
                v.fadeLeft = std::max(0.0, v.fadeLeft - fadeStep);
                // This frame is still mixed with the gain computed above; the loop ends after it.
                if (v.fadeLeft == 0) alive = false;
            }
            // Linear interpolation between neighbouring frames; the last frame holds at the end.
            auto i0 = static_cast<size_t>(v.position);
            // A looping voice blends its last frame into its first, so the seam is interpolated
            // like any other step.
            size_t i1 = i0 + 1 < clip.Frames() ? i0 + 1 : (v.loop ? 0 : i0);
            auto t = static_cast<float>(v.position - std::floor(v.position));
            float left = s[i0 * cc] + (s[i1 * cc] - s[i0 * cc]) * t;
            float right = cc > 1 ? s[i0 * cc + 1] + (s[i1 * cc + 1] - s[i0 * cc + 1]) * t : left;
            const float g = gain * fade;
            if (channels == 1) {
                out[f] += 0.5f * (left + right) * g;
            } else {
                out[f * channels] += left * g;
                out[f * channels + 1] += right * g;
            }
            if (!Step(v, step)) {
                alive = false;
                v.position = length;
            }
        }
    }
    // Erased only now, because removing voices inside the loop would invalidate its iterators.
    std::erase_if(_voices, Done);
    // Runs on the finished sum, still under the lock, and also when no voice is left, so that the
    // limiter's gain goes on recovering through silence.
    _limiter.Process(out, frames, channels, rate);
}

}  // namespace engine
