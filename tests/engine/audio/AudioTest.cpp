/*
 * Exercises the engine's audio from decoded WAV bytes through clips and the mixer up to the source
 * component. Most clips are synthesized at one constant level, so an expected output sample is
 * plain arithmetic on levels and volumes. The mixer tests need no device: they pull interleaved
 * stereo blocks with Mix, which makes sound and moves time, or call Advance, which moves time
 * alone. The source tests go through the process-wide AudioEngine, which each test opens for
 * itself and the fixture closes on both sides of it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
#include "engine/audio/SoftLimiter.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A mono 16-bit PCM WAV file of a constant level.
std::string WavBytes(int frequency, int frames, int16_t level, int channels = 1) {
    // The bytes are appended in the host's own order, so the result is a valid RIFF file on a
    // little-endian machine, as the format stores its numbers that way.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, then come the samples.
    u32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    u32(s, 16);
    u16(s, 1);
    u16(s, static_cast<uint16_t>(channels));
    u32(s, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 22050 Hz in stereo gives 88200 and 4. Both must
    // agree with the channel count and the 16 bits below.
    u32(s, static_cast<uint32_t>(frequency * channels * 2));
    u16(s, static_cast<uint16_t>(channels * 2));
    u16(s, 16);
    s += "data";
    u32(s, dataBytes);
    for (int i = 0; i < frames * channels; ++i) u16(s, static_cast<uint16_t>(level));
    return s;
}

// At the default 1000 Hz one frame is a millisecond, so 100 frames last 0.1 s and times in the
// tests can be read off the frame counts.
std::shared_ptr<AudioClip> Constant(float level, int frames, int frequency = 1000) {
    return std::make_shared<AudioClip>(std::vector<float>(static_cast<size_t>(frames), level), 1, frequency);
}

TEST(AudioClipTest, ReadsWavIntoFloatSamplesWithItsLength) {
    // 11025 stereo frames are 22050 samples, so this tells frames from samples. 11025 / 22050
    // gives the half second, and 16384 of a full scale of 32768 gives the 0.5 level.
    std::string bytes = WavBytes(22050, 11025, 16384, 2);
    auto clip = AudioClip::DecodeWav(bytes.data(), bytes.size(), "test.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 22050);
    EXPECT_EQ(clip->Frames(), 11025u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_NEAR(clip->Samples()[0], 0.5f, 1e-3f);

    // It starts with the right four letters but has no WAVE form after them; the decoder must
    // answer with null.
    std::string junk = "RIFF....not a wave";
    EXPECT_EQ(AudioClip::DecodeWav(junk.data(), junk.size(), "junk.wav"), nullptr);
}

TEST(AudioMixerTest, MixesVoicesWithVolumeResamplingAndLoop) {
    AudioMixer mixer;
    auto a = mixer.Play(Constant(0.5f, 100), 1.0f, false);
    auto b = mixer.Play(Constant(0.25f, 100), 0.5f, false);
    std::vector<float> out(2 * 50);
    // Output at twice the clips' rate: 50 output frames use 25 clip frames.
    mixer.Mix(out.data(), 50, 2, 2000);
    EXPECT_NEAR(out[0], 0.5f + 0.125f, 1e-6f);
    EXPECT_NEAR(out[1], out[0], 1e-6f) << "a mono clip plays on both channels";
    // 50 frames at 2000 a second are 0.025 s. The position is in seconds of the clip, whatever the
    // output rate.
    EXPECT_NEAR(mixer.GetTime(a), 0.025f, 1e-4f);

    mixer.Pause(a);
    mixer.Mix(out.data(), 50, 2, 2000);
    EXPECT_NEAR(out[0], 0.125f, 1e-6f) << "a paused voice is silent";
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_NEAR(mixer.GetTime(a), 0.025f, 1e-4f) << "and holds its place";
    mixer.Resume(a);

    // Voice a stands at 0.025 s and b at 0.05 s, since b went on during a's pause. Both clips are
    // 0.1 s long, so 0.2 s more ends them without mixing a block.
    mixer.Advance(0.2);  // past both ends
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));

    auto looped = mixer.Play(Constant(1.0f, 100), 1.0f, true);
    // The clip lasts 0.1 s, so 1.05 s is ten whole rounds and 0.05 s into the eleventh.
    mixer.Advance(1.05);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    EXPECT_NEAR(mixer.GetTime(looped), 0.05f, 1e-3f);
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));

    // A level of 1.0 at volume 3.0 asks for 3.0. The very first sample is checked, so the limiter
    // has to act at once.
    mixer.Play(Constant(1.0f, 10), 3.0f, false);
    mixer.Mix(out.data(), 5, 2, 1000);
    EXPECT_GT(out[0], SoftLimiter::THRESHOLD) << "an overload is limited, not wrapped";
    EXPECT_LE(out[0], SoftLimiter::CEILING);
}

// Past the limit a clip's oldest voice fades out (no click), while other clips are left alone.
TEST(AudioMixerTest, AClipSoundsOnAtMostItsVoiceLimitAndTheOldestFadesOut) {
    AudioMixer mixer;
    auto clip = Constant(0.1f, 1000);
    std::vector<AudioMixer::VoiceId> voices;
    // The <= plays one voice more than the limit, so exactly one, the first, has to give way.
    for (int i = 0; i <= AudioMixer::MAX_VOICES_PER_CLIP; ++i) voices.push_back(mixer.Play(clip, 1.0f, false));
    auto other = mixer.Play(Constant(0.05f, 1000), 1.0f, false);
    std::vector<float> out(2 * 15);
    mixer.Mix(out.data(), 15, 2, 1000);  // half the fade at 1000 frames a second
    // What is left once the fade is over: the allowed voices and the other clip. The sums are
    // exact additions, so they rely on the limiter leaving this level unchanged.
    const float full = 0.1f * AudioMixer::MAX_VOICES_PER_CLIP + 0.05f;
    EXPECT_NEAR(out[0], full + 0.1f, 1e-5f) << "the fade starts at full volume";
    // The fade takes 30 frames at this rate. At frame 14 there are 16 of 30 left, so the old voice
    // still adds 0.1 * 16 / 30, about 0.053.
    EXPECT_NEAR(out[2 * 14], full + 0.1f * 16 / 30, 1e-5f) << "and falls gradually";
    mixer.Advance(AudioMixer::FADE_OUT_SECONDS);
    EXPECT_FALSE(mixer.IsPlaying(voices.front())) << "the oldest voice gave way";
    for (size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(mixer.IsPlaying(voices[i]));
    EXPECT_TRUE(mixer.IsPlaying(other));
    mixer.Mix(out.data(), 1, 2, 1000);
    EXPECT_NEAR(out[0], full, 1e-5f);
}

// One limiter serves all the blocks because its gain carries over from call to call. The order
// matters: quiet first, while the gain is untouched, then rising levels, then quiet again to watch
// the recovery.
TEST(SoftLimiterTest, PassesQuietSoundAndHoldsLoudOnesUnderTheCeilingThenRecovers) {
    SoftLimiter limiter;
    std::vector<float> quiet(2 * 100, 0.5f);
    limiter.Process(quiet.data(), 100, 2, 1000);
    EXPECT_EQ(quiet.back(), 0.5f) << "under the threshold nothing changes";
    // The last level is negative, so the limiter must go by magnitude. Checking each sample, the
    // first included, leaves no room for a slow attack.
    for (float level : {0.85f, 1.0f, 4.0f, -40.0f}) {
        std::vector<float> loud(2 * 100, level);
        limiter.Process(loud.data(), 100, 2, 1000);
        for (float sample : loud) ASSERT_LE(std::fabs(sample), SoftLimiter::CEILING) << level;
        EXPECT_GT(std::fabs(loud.back()), SoftLimiter::THRESHOLD) << "loud stays loud: " << level;
    }
    std::vector<float> after(2 * 1000, 0.5f);
    limiter.Process(after.data(), 1000, 2, 1000);
    // Holding 40 under the ceiling needs a gain of at most a fortieth of the ceiling, so 0.5 comes
    // out very small at first. The block is 1000 frames at 1000 a second, one second for the gain
    // to return.
    EXPECT_LT(after[0], 0.1f) << "the gain comes back slowly, not in one jump";
    EXPECT_NEAR(after.back(), 0.5f, 0.01f) << "and within a second";
}

// A busy battle: five catapults each throw every half second, every bomb's explosion plays the
// boom (at the explosion's volume) and every landing the coin, about ten booms sounding at once.
// Mixed without a device, as the sound thread does, in the device's block size.
TEST(AudioMixerTest, ABusyBattlesMixHasNoClippedSampleAndPeaksUnderMinusOneDecibel) {
    auto boom = AudioClip::LoadWav(SIEGEWORKS_CONTENT_DIR "/Audio/boom.wav");
    auto coin = AudioClip::LoadWav(SIEGEWORKS_CONTENT_DIR "/Audio/coin.wav");
    ASSERT_TRUE(boom && coin);
    struct Start { double at; std::shared_ptr<AudioClip> clip; float volume; };
    std::vector<Start> starts;
    // Twelve volleys of five throws 0.06 s apart give 60 booms and 60 coins. The last coin starts
    // at 5.5 + 0.24 + 0.3 = 6.04 s, and the 8 s mixed leave time for its tail.
    for (double volley = 0; volley < 6; volley += 0.5)
        for (int catapult = 0; catapult < 5; ++catapult) {
            starts.push_back({volley + 0.06 * catapult, boom, 0.8f});
            starts.push_back({volley + 0.06 * catapult + 0.3, coin, 1.0f});
        }
    // The loop below walks the list with one index, so it must be in time order. Volleys overlap:
    // the last coin of one falls at 0.54 s, after the next volley's first boom at 0.5 s.
    std::sort(starts.begin(), starts.end(), [](const Start& a, const Start& b) { return a.at < b.at; });

    AudioMixer mixer;
    constexpr int RATE = 44100, BLOCK = 512, SECONDS = 8;
    std::vector<float> block(2 * BLOCK);
    size_t next = 0, clipped = 0;
    float peak = 0;
    for (int frame = 0; frame < RATE * SECONDS; frame += BLOCK) {
        // Voices start on block boundaries, so a sound comes up to 512 / 44100 s, about 12 ms,
        // after its time.
        for (; next < starts.size() && starts[next].at * RATE <= frame; ++next)
            mixer.Play(starts[next].clip, starts[next].volume, false);
        mixer.Mix(block.data(), BLOCK, 2, RATE);
        for (float sample : block) {
            clipped += std::fabs(sample) >= 1.0f;
            peak = std::max(peak, std::fabs(sample));
        }
    }
    EXPECT_EQ(clipped, 0u);
    // Minus one decibel is a peak of about 0.891. The lower bound after it keeps a mix that is
    // silent or far too quiet from passing.
    EXPECT_LE(20 * std::log10(peak), -1.0f) << "peak " << peak;
    EXPECT_GT(peak, 0.5f) << "the battle is still loud";
}

// A channel's volume scales only its own voices, also a voice moved onto it while playing.
TEST(AudioMixerTest, AChannelsVolumeScalesOnlyItsOwnVoices) {
    AudioMixer mixer;
    mixer.Play(Constant(0.5f, 1000), 1.0f, true);
    auto music = mixer.Play(Constant(0.25f, 1000), 1.0f, true, AudioChannel::Music);
    std::vector<float> out(2 * 4);
    // Each call mixes four more frames, so a changed volume must count from the first sample of
    // the next block. The clips are constant and looped, so their position doesn't affect the
    // level.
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

// Closing before as well as after each test keeps an engine left open elsewhere in the process
// from deciding whether this one is muted. The component types are registered so that a scene
// description can name AudioSource.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::Close();
        RegisterAudioComponents(engine::ComponentRegistry::Global());
    }
    void TearDown() override { AudioEngine::Close(); }
};

TEST_F(AudioSourceTest, MutedSourcePlaysInGameTimeAndStopsAtItsClipsEnd) {
    // Muted, the engine takes its time from the world's steps: ten of 0.04 s reach 0.4 s, ten more
    // while paused add nothing, and the last three reach 0.52 s, past the clip's 0.5 s.
    AudioEngine::Open(true);
    World world;
    SceneObject* o = world.CreateObject("Cell");
    auto* source = o->AddComponent<AudioSource>();
    source->SetClip(Constant(0.1f, 500));  // half a second
    EXPECT_FLOAT_EQ(source->ClipLength(), 0.5f);
    source->Play();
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
    // 1.2 s of steps is more than two rounds of the clip.
    for (int i = 0; i < 30; ++i) world.Step(0.04f);
    EXPECT_TRUE(source->IsPlaying()) << "a looping source plays until stopped";
    o->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "deactivating its object stops it";
}

TEST_F(AudioSourceTest, ContentSourcePlaysOnAwakeThroughTheDummyDevice) {
    AudioEngine& engine = AudioEngine::Open(false);
    World world;
    // The process id keeps test runs going on at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("siegeworks-audio-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Audio");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the scene below loads it. It lasts 800 / 8000 = 0.1 s.
    std::ofstream(dir / "Audio" / "beat.wav", std::ios::binary) << WavBytes(8000, 800, 1000);
    // The root must be set before the scene is made, because the clip is named relative to it and
    // without its extension.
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
        // The deadline turns a clip that doesn't end into a failed expectation instead of a hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (source->IsPlaying() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
        for (int i = 0; i < 10; ++i) world.Step(0.02f);
    }
    EXPECT_FALSE(source->IsPlaying());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
