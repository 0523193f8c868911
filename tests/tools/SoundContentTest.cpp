// The built sound clips: plain PCM the audio layer can read, shaped by envelopes (silent at both
// ends, fading rather than stopping), loud but never clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "res/GameSound.h"

namespace {

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;
};

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadWav(const std::string& file, Wav& wav) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = U32(&b[at + 4]);
        if (at + 8 + size > b.size()) return false;
        const uint8_t* body = &b[at + 8];
        if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
            wav.format = U16(body);
            wav.channels = U16(body + 2);
            wav.rate = static_cast<int>(U32(body + 4));
            wav.bits = U16(body + 14);
        } else if (!std::memcmp(&b[at], "data", 4)) {
            for (uint32_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(static_cast<int16_t>(U16(body + i)) / 32768.0f);
        }
        at += 8 + size + (size & 1);
    }
    return wav.format != 0 && !wav.samples.empty();
}

float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / double(std::max<size_t>(to - from, 1))));
}

class SoundClip : public ::testing::TestWithParam<const char*> {};

TEST_P(SoundClip, IsShortCleanPcm) {
    Wav wav;
    ASSERT_TRUE(ReadWav(std::string(SIEGEWORKS_CONTENT_DIR) + "/Audio/" + GetParam() + ".wav", wav)) << GetParam();
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    const auto& s = wav.samples;
    float seconds = static_cast<float>(s.size()) / 44100.0f;
    EXPECT_GT(seconds, 0.03f);
    EXPECT_LT(seconds, 1.0f);

    float peak = 0;
    for (float x : s) peak = std::max(peak, std::abs(x));
    EXPECT_GT(peak, 0.5f) << "too quiet";
    EXPECT_LT(peak, 0.99f) << "clipped";
    EXPECT_LT(std::abs(s.front()), 0.01f) << "starts with a click";
    EXPECT_LT(std::abs(s.back()), 0.01f) << "stops with a click";

    // An envelope, not a switched-on tone: the last tenth is far below the loudest tenth.
    size_t tenth = s.size() / 10;
    float loudest = 0;
    for (size_t i = 0; i < 10; ++i) loudest = std::max(loudest, Rms(s, i * tenth, (i + 1) * tenth));
    EXPECT_LT(Rms(s, s.size() - tenth, s.size()), 0.3f * loudest);
}

INSTANTIATE_TEST_SUITE_P(Clips, SoundClip, ::testing::ValuesIn(GameSound::ALL_CLIPS));

// The music plays endlessly under the game: long, quiet, never silent for long, and with no
// seam where its end runs into its start.
TEST(MusicLoop, IsALongQuietLoopWithoutASeam) {
    Wav wav;
    ASSERT_TRUE(ReadWav(std::string(SIEGEWORKS_CONTENT_DIR) + "/Audio/" + GameSound::MUSIC + ".wav", wav));
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    const auto& s = wav.samples;
    const float seconds = static_cast<float>(s.size()) / static_cast<float>(wav.rate);
    EXPECT_GE(seconds, 10.0f);
    EXPECT_LE(seconds, 40.0f);
    float peak = 0, largestStep = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
        if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    EXPECT_LT(peak, 0.5f) << "music sits under the effects";
    // Every second carries sound: a loop, not a jingle followed by silence.
    const auto second = static_cast<size_t>(wav.rate);
    for (size_t at = 0; at + second <= s.size(); at += second) EXPECT_GT(Rms(s, at, at + second), 0.01f) << "second " << at / second;
    // The wrap from the last sample to the first is no bigger a step than the music makes itself.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
}

}  // namespace
