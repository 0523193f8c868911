/*
 * Exercises sound from the file bytes up: decoding a WAV, mixing voices into a float buffer, and
 * components that play clips in a world. The mixer tests need no device, because they pull frames
 * with Mix or move time with Advance and then read levels and positions. Clips of one constant
 * level make each expected output a plain sum of level times volume. The component tests share the
 * static AudioEngine, so their fixture closes it before and after each test.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV file of a constant level.
std::string WavBytes(int frequency, int frames, int16_t level, int channels = 1) {
    // Both helpers append the host's own byte order. WAV fields are little-endian, so the bytes
    // form a valid file on a little-endian host.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: the 44-byte header less 8 gives 36, plus
    // the samples.
    u32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, static_cast<uint16_t>(channels));
    u32(s, static_cast<uint32_t>(frequency));
    u32(s, static_cast<uint32_t>(frequency * channels * 2));
    u16(s, static_cast<uint16_t>(channels * 2));
    u16(s, 16);
    s += "data";
    u32(s, dataBytes);
    for (int i = 0; i < frames * channels; ++i) u16(s, static_cast<uint16_t>(level));
    return s;
}

// At the default 1000 Hz one frame is one millisecond, so a frame count reads directly as the
// clip's length: 500 frames last 0.5 s.
std::shared_ptr<AudioClip> Constant(float level, int frames, int frequency = 1000) {
    return std::make_shared<AudioClip>(std::vector<float>(static_cast<size_t>(frames), level), 1, frequency);
}

TEST(AudioClipTest, ReadsWavIntoFloatSamplesWithItsLength) {
    // 11025 frames at 22050 Hz last 0.5 s, and the level 16384 is half of the 16-bit full scale of
    // 32768. With two channels, Frames must count sample pairs, not single samples.
    std::string bytes = WavBytes(22050, 11025, 16384, 2);
    auto clip = AudioClip::DecodeWav(bytes.data(), bytes.size(), "test.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Frames(), 11025u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_NEAR(clip->Samples()[0], 0.5f, 1e-3f);

    // The RIFF tag is right but no WAVE tag follows, so the decoder has to look past the first
    // four bytes to refuse it.
    std::string junk = "RIFF....not a wave";
    EXPECT_EQ(AudioClip::DecodeWav(junk.data(), junk.size(), "junk.wav"), nullptr);
}

TEST(AudioMixerTest, MixesVoicesWithVolumeResamplingAndLoop) {
    AudioMixer mixer;
    auto a = mixer.Play(Constant(0.5f, 100), 1.0f, false);
    // Its share of the mix is 0.25 × 0.5 = 0.125, on top of the 0.5 from the first voice.
    auto b = mixer.Play(Constant(0.25f, 100), 0.5f, false);
    std::vector<float> out(2 * 50);
    // Output at twice the clips' rate: 50 output frames use 25 clip frames.
    mixer.Mix(out.data(), 50, 2, 2000);
    EXPECT_NEAR(out[0], 0.5f + 0.125f, 1e-6f);
    EXPECT_NEAR(out[1], out[0], 1e-6f) << "a mono clip plays on both channels";
    EXPECT_NEAR(mixer.GetTime(a), 0.025f, 1e-4f);

    mixer.Pause(a);
    mixer.Mix(out.data(), 50, 2, 2000);
    EXPECT_NEAR(out[0], 0.125f, 1e-6f) << "a paused voice is silent";
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_NEAR(mixer.GetTime(a), 0.025f, 1e-4f) << "and holds its place";
    mixer.Resume(a);

    // Each clip lasts 0.1 s. The first voice stands at 0.025 s and the second, which went on
    // during the pause, at 0.05 s, so 0.2 s ends both.
    mixer.Advance(0.2);  // past both ends
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));

    auto looped = mixer.Play(Constant(1.0f, 100), 1.0f, true);
    // 1.05 s is ten and a half rounds of the 0.1 s clip, which leaves the voice 0.05 s into its
    // eleventh.
    mixer.Advance(1.05);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_NEAR(mixer.GetTime(looped), 0.05f, 1e-3f);
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));

    // Level 1 at volume 3 asks for more than full scale. Mixing 5 of the clip's 10 frames keeps
    // the voice sounding for the whole buffer.
    mixer.Play(Constant(1.0f, 10), 3.0f, false);
    mixer.Mix(out.data(), 5, 2, 1000);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "the mix is clipped, not wrapped";
}

// A channel's volume scales only its own voices, also a voice moved onto it while playing.
TEST(AudioMixerTest, AChannelsVolumeScalesOnlyItsOwnVoices) {
    AudioMixer mixer;
    // No channel is named here, so the voice lands on Effects, as muting that channel below shows.
    // Both voices loop, so the repeated mixes never run out of samples.
    mixer.Play(Constant(0.5f, 1000), 1.0f, true);
    auto music = mixer.Play(Constant(0.25f, 1000), 1.0f, true, AudioChannel::Music);
    std::vector<float> out(2 * 4);
    auto first = [&] {
        mixer.Mix(out.data(), 4, 2, 1000);
        return out[0];
    };
    EXPECT_NEAR(first(), 0.75f, 1e-6f);
    mixer.SetChannelVolume(AudioChannel::Music, 0);
    EXPECT_NEAR(first(), 0.5f, 1e-6f) << "the music is silent, the effect goes on";
    EXPECT_TRUE(mixer.IsPlaying(music)) << "a silent channel's voices keep their place";
    mixer.SetChannelVolume(AudioChannel::Effects, 0);
    EXPECT_NEAR(first(), 0.0f, 1e-6f);
    mixer.SetChannelVolume(AudioChannel::Music, 1);
    EXPECT_NEAR(first(), 0.25f, 1e-6f);
    mixer.SetChannel(music, AudioChannel::Effects);
    EXPECT_NEAR(first(), 0.0f, 1e-6f) << "moved to the silent effects";
    EXPECT_EQ(mixer.GetChannelVolume(AudioChannel::Effects), 0.0f);
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An engine left open by an earlier test would carry its mode and voices over, so it is
        // closed before Open chooses the mode again.
        AudioEngine::Close();
        RegisterAudioComponents(engine::ComponentRegistry::Global());
    }
    void TearDown() override { AudioEngine::Close(); }
};

TEST_F(AudioSourceTest, MutedSourcePlaysInGameTimeAndStopsAtItsClipsEnd) {
    AudioEngine::Open(true);
    World world;
    SceneObject* o = world.CreateObject("Cell");
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(Constant(0.1f, 500));  // half a second
    EXPECT_FLOAT_EQ(source->ClipLength(), 0.5f);
    source->Play();
    // Ten steps of 0.04 s bring the clip to 0.4 s of its 0.5 s. The ten paused steps must add
    // nothing, and the three after UnPause reach 0.52 s, just past the end.
    for (int i = 0; i < 10; ++i) world.Step(0.04f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->GetTime(), 0.4f, 0.01f);
    source->Pause();
    for (int i = 0; i < 10; ++i) world.Step(0.04f);
    EXPECT_TRUE(source->IsPlaying()) << "paused, not over";
    source->UnPause();
    for (int i = 0; i < 3; ++i) world.Step(0.04f);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // 30 steps make 1.2 s, more than two rounds of the half-second clip.
    for (int i = 0; i < 30; ++i) world.Step(0.04f);
    EXPECT_TRUE(source->IsPlaying()) << "a looping source plays until stopped";
    o->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivating its object stops it";
}

TEST_F(AudioSourceTest, ContentSourcePlaysOnAwakeThroughTheDummyDevice) {
    AudioEngine& engine = AudioEngine::Open(false);
    World world;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("siegeworks-audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Audio");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the loader reads it. 800 frames at 8000 Hz last 0.1 s.
    std::ofstream(dir / "Audio" / "beat.wav", std::ios::binary) << WavBytes(8000, 800, 1000);
    // The root must be set before the object is built, since the clip name in the JSON is relative
    // to it and carries no extension.
    world.GetResources().SetRoot(dir);
    InstantiateFromJson(world, nlohmann::json::parse(R"({"name": "Cell", "components": [
        {"type": "AudioSource", "clip": "Audio/beat", "volume": 0.5, "playOnAwake": true}]})"));
    auto* source = world.FindObjectOfType<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->GetVolume(), 0.5f);
    EXPECT_NEAR(source->ClipLength(), 0.1f, 1e-4f);
    EXPECT_TRUE(source->IsPlaying());
    // With a device, the device's clock moves the clip; the dummy driver plays in real time.
    if (engine.HasDevice()) {
        // The deadline turns a device that never advances into a failed check instead of an
        // endless wait.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (source->IsPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
        // Without a device the world's steps move the clip: 0.2 s of game time outlasts its 0.1 s.
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
    }
    EXPECT_FALSE(source->IsPlaying());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
