/*
 * Connects an audio component to the engine's mixer and to content loading. Play hands the clip,
 * volume, loop flag and channel to the mixer and keeps the returned voice id, which the other
 * playback methods use to reach that sound; 0 means there is no voice. The setters store their
 * value first, so it holds for a later Play, and pass it on when a voice exists. Clips come from
 * content as paths, which the field codec resolves through the loader registered at the bottom, so
 * that loader has to be in place before such a field is read.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

/// A clip field: the content path of a WAV file.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, LoadContext& ctx, std::string_view field) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        // These checks rely on FieldFail not returning: the lines below dereference ctx.resources
        // and asset without testing them again.
        if (!j.is_string()) detail::FieldFail(ctx, field, "expected the content path of a WAV file");
        if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load clips from");
        auto* asset = ctx.resources->Load<AudioClipAsset>(j.get<std::string>());
        if (!asset) detail::FieldFail(ctx, field, "no clip at '" + j.get<std::string>() + "'");
        out = asset->clip;
    }
    static void Copy(const std::shared_ptr<AudioClip>& src, std::shared_ptr<AudioClip>& dst, const CloneContext&) {
        // A cloned source shares the decoded clip with its original; only the reference is copied.
        dst = src;
    }
};

void AudioSource::Register(ComponentRegistry& registry) {
    // Volume and loop go through their setters so that a playing voice follows them.
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property("volume", &AudioSource::GetVolume, &AudioSource::SetVolume)
        .Property("loop", &AudioSource::GetLoop, &AudioSource::SetLoop)
        .Property("music", &AudioSource::IsMusic, &AudioSource::SetMusic);
}

AudioSource::~AudioSource() {
    // Uses Current with a null test, not Get, because a source may be destroyed when there is no
    // engine.
    if (AudioEngine* engine = AudioEngine::Current(); engine && _voice) engine->GetMixer().Stop(_voice);
}

void AudioSource::Play() {
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    if (_voice) engine.GetMixer().Stop(_voice);
    // Without a clip, Play still ends the old voice and leaves the id at 0, so the source then
    // counts as not playing.
    _voice = clip ? engine.GetMixer().Play(clip, _volume, _loop, _channel) : 0;
}

void AudioSource::Stop() {
    if (AudioEngine* engine = AudioEngine::Current(); engine && _voice) engine->GetMixer().Stop(_voice);
    // Forgetting the id makes a repeated Stop harmless and lets IsPlaying and GetTime answer
    // without asking the mixer.
    _voice = 0;
}

void AudioSource::Pause() {
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    if (_voice) engine.GetMixer().Pause(_voice);
}

void AudioSource::UnPause() {
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    if (_voice) engine.GetMixer().Resume(_voice);
}

bool AudioSource::IsPlaying() const {
    // A kept id doesn't prove that sound is running, since nothing here resets it when a clip
    // ends; the mixer has to be asked.
    if (!_voice) return false;
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    return engine.GetMixer().IsPlaying(_voice);
}

bool AudioSource::IsPaused() const {
    if (!_voice) return false;
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    return engine.GetMixer().IsPaused(_voice);
}

float AudioSource::GetTime() const {
    if (!_voice) return 0;
    AudioEngine& engine = AudioEngine::Get();
    engine.Sync();
    return engine.GetMixer().GetTime(_voice);
}

void AudioSource::SetVolume(float volume) {
    // Only the lower bound is enforced: -0.5 becomes 0, while 1.5 is stored as it is.
    _volume = volume < 0 ? 0 : volume;
    if (_voice) AudioEngine::Get().GetMixer().SetVolume(_voice, _volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) AudioEngine::Get().GetMixer().SetLoop(_voice, loop);
}

void AudioSource::SetChannel(AudioChannel channel) {
    _channel = channel;
    if (_voice) AudioEngine::Get().GetMixer().SetChannel(_voice, channel);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void RegisterAudioLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AudioClipAsset>({".wav"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto bytes = request.Read();
        // A file that can't be read or decoded yields a null asset, not an exception from this
        // lambda.
        if (!bytes) return nullptr;
        auto clip = AudioClip::DecodeWav(bytes->data(), bytes->size(), request.path);
        if (!clip) return nullptr;
        clip->name = request.path;
        auto asset = std::make_unique<AudioClipAsset>();
        asset->clip = std::move(clip);
        return asset;
    });
}

void RegisterAudioComponents(ComponentRegistry& registry) {
    RegisterAudioLoaders();
    // The loader is guarded per process but the component per registry, so a second registry still
    // gets AudioSource.
    if (!registry.Has<AudioSource>()) AudioSource::Register(registry);
}

}  // namespace engine
