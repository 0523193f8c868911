// Pooled audio cells over the engine's silent mixer, driven frame by frame as the game drives
// them: the root object's per-frame step sets the delta and advances the timers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/app/Global.h"
#include "core/pool/MonoPool.h"
#include "core/timer/TimerManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Clock.h"
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "ResFixture.h"

using BaseFramework::AudioPlayType;
using BaseFramework::AudioSourceCell;
using BaseFramework::MonoPool;
using BaseFramework::SoundManager;
using BaseFramework::TimerManager;

namespace {

// Takes cells from SoundManager, chains settings onto them, calls Play and steps the world in
// frames of DT, then checks whether a cell is still out of its pool, what its source does and what
// the manager's tables hold. Time passes only through RunTo or a direct Step, and RunTo takes a
// moment on the game clock, not a length. A TimerDriver in the world carries the stepped time on
// to TimerManager, which brings cells back when their time is up. The pool, the tables and the
// timers are static while the world belongs to one case, so SetUp stops old timers and runs Init
// again.
constexpr float DT = 0.05f;

// The delta is copied before the timers advance, so whatever a timer pass runs sees this frame's
// delta and not the last one's.
class TimerDriver : public engine::Behaviour {
public:
    void OnUpdate() override {
        Global::deltaTime = engine::Time::deltaTime();
        TimerManager::OnUpdate();
    }
};

class Sound : public restest::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // Must follow the base SetUp, which points the root at the case's own empty folder; the
        // clips named in GameSound come from the built content.
        world.GetResources().SetRoot(SIEGEWORKS_CONTENT_DIR);
        // The cell prototype holds an AudioSource: registered here, not by whichever case ran before.
        engine::RegisterAudioComponents(engine::ComponentRegistry::Global());
        BaseFramework::AudioSourceCell::Register(engine::ComponentRegistry::Global());
        engine::AudioEngine::Open(true);
        // Timers are static: one left by an earlier case would otherwise fire during this one's
        // steps, for a cell of a world already gone.
        TimerManager::StopAll();
        // Without this object the world would step but no timer would advance, and cells waiting
        // on a timer would stay out.
        world.CreateObject("Timers")->AddComponent<TimerDriver>();
        SoundManager::Init();
    }
    void TearDown() override {
        // Stopped here because the world, a member of the fixture, is destroyed only after
        // TearDown.
        TimerManager::StopAll();
        ResFixture::TearDown();
    }
    /// Runs frames until the game clock reaches `seconds` (from the test's start).
    void RunTo(float seconds) {
        while (engine::Time::time() + DT * 0.5f < seconds) world.Step(DT);
    }
    /// A silent clip of its own length, cached under "Audio/" + name.
    void AddClip(const std::string& name, float seconds) {
        // At 1000 samples a second a clip of 0.2 s takes 200 samples: little memory, yet far finer
        // than a frame of 50 ms.
        const int rate = 1000;
        auto clip = std::make_shared<engine::AudioClip>(std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate);
        SoundManager::Add("Audio/" + name, clip);
    }
    // Cells lying in the pool, not those handed out. The lookup throws if the pool does not exist,
    // so call it after Init.
    static size_t Cached() { return MonoPool<AudioSourceCell>::instance()->pools.at(SoundManager::CELL_POOL)->CachedCount(); }
    // A recycled cell is kept for reuse, not destroyed, which is why the cases may go on reading
    // its fields after it has gone back.
    static bool Out(AudioSourceCell* cell) { return !cell->isRecycled(); }
};

TEST_F(Sound, InitPreparesTheRootAndTwoCells) {
    ASSERT_NE(SoundManager::audioCellRoot.Get(), nullptr);
    EXPECT_EQ(SoundManager::audioCellRoot->GetSceneObject()->GetName(), "AudioCellRoot");
    EXPECT_EQ(Cached(), 2u);

    RunTo(0.1f);  // past the pool's freeze time, so a prepared cell is handed out
    AudioSourceCell* cell = SoundManager::GetAudioCell();
    // Asked for no clip by name, GetAudioCell gives "beat"; clipName carries the "Audio/" folder
    // that callers leave out.
    EXPECT_EQ(cell->clipName, "Audio/beat");
    ASSERT_NE(cell->clip, nullptr);
    EXPECT_NEAR(cell->clip->Length(), 0.36f, 0.01f);
    EXPECT_EQ(cell->GetTransform()->GetParent(), SoundManager::audioCellRoot.Get());
    EXPECT_TRUE(cell->GetSceneObject()->IsActiveInHierarchy());
    EXPECT_NE(cell->audioSource.Get(), nullptr);
    EXPECT_EQ(cell->audioSource->clip, cell->clip);
    // The cell, its source and the manager's cache share one loaded clip; comparing pointers would
    // show a second load.
    EXPECT_EQ(SoundManager::Get("Audio/beat"), cell->clip);
    EXPECT_EQ(Cached(), 1u);
    for (const char* clip : GameSound::ALL_CLIPS) EXPECT_NE(SoundManager::LoadAudioClip(std::string("Audio/") + clip), nullptr) << clip;
}

// A caller can chain setters and Play without a null check even when the clip is missing. The
// failed load must leave no entry in soundDic, not even an empty one.
TEST_F(Sound, MissingClipGivesACellWithoutOneAndIsNotCached) {
    AudioSourceCell* cell = SoundManager::GetAudioCell("no_such_clip");
    EXPECT_EQ(cell->clip, nullptr);
    EXPECT_EQ(cell->clipName, "Audio/no_such_clip");
    EXPECT_EQ(SoundManager::soundDic.count("Audio/no_such_clip"), 0u);
    cell->Play();  // nothing to hear: back at the next timer pass
    RunTo(0.1f);
    EXPECT_FALSE(Out(cell));
}

// With no duration set, the clip's length decides the end. A cell can come back only on a frame,
// so the checks stand two frames, 0.1 s, either side of that length.
TEST_F(Sound, APlainSoundReturnsWhenTheClipEnds) {
    AudioSourceCell* cell = SoundManager::GetAudioCell(GameSound::COIN);
    const float len = cell->clip->Length();
    cell->SetVol(0.5f)->Play();
    EXPECT_TRUE(cell->audioSource->IsPlaying());
    EXPECT_EQ(cell->audioSource->GetVolume(), 0.5f);
    EXPECT_EQ(SoundManager::cellDic.count(cell->Id), 1u);
    RunTo(len - 0.1f);
    EXPECT_TRUE(Out(cell));
    RunTo(len + 0.1f);
    EXPECT_FALSE(Out(cell));
    EXPECT_EQ(SoundManager::cellDic.count(cell->Id), 0u);
    EXPECT_FALSE(cell->audioSource->IsPlaying());
    // Going back resets the volume of 0.5 set above, so the next sound in this cell does not
    // inherit it.
    EXPECT_EQ(cell->audioSource->GetVolume(), 1.0f);
}

// Starts are tried at 0, 0.3 and 0.6 s with an interval of 0.5 s. The second comes 0.3 s after the
// first and is refused; the third is 0.6 s after it and plays. A refused try must not count as a
// start: measured from 0.3 s, the third would be too early as well.
TEST_F(Sound, IntervalRefusesAStartTooSoonAfterTheLast) {
    AudioSourceCell* first = SoundManager::GetAudioCell(GameSound::CLICK);
    first->SetInterval(0.5f)->Play();
    RunTo(0.3f);
    AudioSourceCell* second = SoundManager::GetAudioCell(GameSound::CLICK);
    second->SetInterval(0.5f)->Play();
    EXPECT_FALSE(Out(second)) << "refused and back in its pool at once";
    EXPECT_FALSE(second->audioSource->IsPlaying());
    RunTo(0.6f);
    AudioSourceCell* third = SoundManager::GetAudioCell(GameSound::CLICK);
    third->SetInterval(0.5f)->Play();
    EXPECT_TRUE(Out(third));
    EXPECT_TRUE(third->audioSource->IsPlaying());
}

// singleOriDic maps a clip's name to the Id of the cell playing it, and the entry blocks other
// Single_Ori cells until that cell is back. A refused cell is recycled too, but must leave the
// entry alone, or a third cell could start over the first.
TEST_F(Sound, SingleInstanceClipWaitsForItsCellToComeBack) {
    AddClip("single", 1.0f);
    AudioSourceCell* first = SoundManager::GetAudioCell("single");
    first->SetAudioPlayType(AudioPlayType::Single_Ori)->Play();
    EXPECT_EQ(SoundManager::singleOriDic.at("Audio/single"), first->Id);
    RunTo(0.5f);
    AudioSourceCell* second = SoundManager::GetAudioCell("single");
    second->SetAudioPlayType(AudioPlayType::Single_Ori)->Play();
    EXPECT_FALSE(Out(second)) << "refused although the interval has passed";
    EXPECT_EQ(SoundManager::singleOriDic.at("Audio/single"), first->Id) << "the refused cell unregistered nothing";
    EXPECT_TRUE(Out(first));
    RunTo(1.1f);
    EXPECT_FALSE(Out(first));
    EXPECT_EQ(SoundManager::singleOriDic.count("Audio/single"), 0u);
    AudioSourceCell* third = SoundManager::GetAudioCell("single");
    third->SetAudioPlayType(AudioPlayType::Single_Ori)->Play();
    EXPECT_TRUE(Out(third)) << "the clip may start again once its cell is back";

    // Single_Current behaves as Normal: two at once.
    AddClip("current", 1.0f);
    // Started at 1.1 s with a clip of 1 s, this cell is still playing when the next one starts at
    // 1.2 s.
    AudioSourceCell* a = SoundManager::GetAudioCell("current");
    a->SetAudioPlayType(AudioPlayType::Single_Current)->Play();
    RunTo(1.2f);
    AudioSourceCell* b = SoundManager::GetAudioCell("current");
    b->SetAudioPlayType(AudioPlayType::Single_Current)->Play();
    EXPECT_TRUE(Out(a));
    EXPECT_TRUE(Out(b));
}

// Duration counts from the end of the delay: with a delay of 1, a duration of 5 and a clip of 2 s,
// the starts fall at 1, 3 and 5 s and the cell goes back at 6 s, cutting the third round in half.
// The loop's limit of 7 s ends the case if the cell never returns.
TEST_F(Sound, TimedSoundRepeatsItsClipThenEnds) {
    AddClip("two", 2.0f);
    AudioSourceCell* cell = SoundManager::GetAudioCell("two");
    cell->SetDuration(5)->SetDelay(1)->Play();
    engine::AudioSource* source = cell->audioSource.Get();
    std::vector<float> starts;
    float lastTime = -1;
    bool wasPlaying = false;
    while (engine::Time::time() < 7.0f && Out(cell)) {
        world.Step(DT);
        bool playing = source->IsPlaying();
        float t = playing ? source->GetTime() : -1;
        // A start shows as the clip's position jumping back to (near) its beginning.
        if (playing && (!wasPlaying || t < lastTime)) starts.push_back(engine::Time::time());
        wasPlaying = playing;
        lastTime = t;
    }
    ASSERT_EQ(starts.size(), 3u);
    // A start is seen only after the step in which it happens, so one frame of lag is allowed,
    // plus a little for rounding in the summed time.
    EXPECT_NEAR(starts[0], 1.0f, DT + 1e-3f);
    EXPECT_NEAR(starts[1], 3.0f, DT + 1e-3f);
    EXPECT_NEAR(starts[2], 5.0f, DT + 1e-3f);
    EXPECT_NEAR(engine::Time::time(), 6.0f, DT + 1e-3f) << "back in the pool at delay + duration";
    EXPECT_FALSE(Out(cell));
    EXPECT_EQ(cell->duration, 0);
    EXPECT_EQ(cell->delay, 0);
}

// Half a second of the 2 s has run when the pause begins, so 1.5 s remain at the resume at 3.0 s.
// The cell is due at 4.5 s, hence the checks at 4.4 and 4.6 s.
TEST_F(Sound, PauseHoldsTheTimersAndTheSource) {
    AddClip("paused", 1.0f);
    AudioSourceCell* cell = SoundManager::GetAudioCell("paused");
    cell->SetDuration(2)->Play();
    RunTo(0.5f);
    cell->Pause();
    EXPECT_TRUE(cell->audioSource->IsPaused());
    RunTo(3.0f);
    EXPECT_TRUE(Out(cell)) << "its end waits while paused";
    cell->Resume();
    EXPECT_FALSE(cell->audioSource->IsPaused());
    RunTo(4.4f);
    EXPECT_TRUE(Out(cell));
    RunTo(4.6f);
    EXPECT_FALSE(Out(cell)) << "2 s of running time, 2.5 s of pause";
}

// A loop count of 0 means without end, while 1, the default, plays once. Stop returns the cell
// within the call, with no frame needed, and puts the count back to 1 so that the next sound in it
// ends.
TEST_F(Sound, LoopingCellPlaysUntilStopped) {
    AudioSourceCell* cell = SoundManager::GetAudioCell(GameSound::WHOOSH);
    cell->SetLoop(0)->Play();
    EXPECT_TRUE(cell->audioSource->GetLoop());
    RunTo(5.0f);
    EXPECT_TRUE(Out(cell));
    EXPECT_TRUE(cell->audioSource->IsPlaying());
    cell->Stop();
    EXPECT_FALSE(Out(cell));
    EXPECT_FALSE(cell->audioSource->IsPlaying());
    EXPECT_FALSE(cell->audioSource->GetLoop());
    EXPECT_EQ(cell->loop, 1);
    EXPECT_EQ(SoundManager::cellDic.count(cell->Id), 0u);
}

TEST_F(Sound, CellsAreReusedWithTheirIdsAndDefaults) {
    RunTo(0.1f);
    AudioSourceCell* a = SoundManager::GetAudioCell(GameSound::CLICK);
    AudioSourceCell* b = SoundManager::GetAudioCell(GameSound::THUD);
    EXPECT_EQ(Cached(), 0u) << "both prepared cells in use";
    EXPECT_NE(a->Id, b->Id);
    // Both timer keys derive from Id: an Id of 7 gives "7" and "7_a", so a cell's play and end
    // timers can be told apart.
    EXPECT_EQ(a->PlayTimerKey(), std::to_string(a->Id));
    EXPECT_EQ(a->EndTimerKey(), std::to_string(a->Id) + "_a");
    const int id = a->Id;
    // Every setting is moved off its default and the cell never plays, so the checks below show
    // that Stop alone clears them all.
    a->SetDuration(3)->SetDelay(1)->SetInterval(2)->SetLoop(0)->SetAudioPlayType(AudioPlayType::Single_Ori);
    a->Stop();
    b->Stop();
    // Gives the returned cells time to pass the pool's freeze. As a was stopped before b, it is
    // the one due first.
    RunTo(0.2f);
    AudioSourceCell* again = SoundManager::GetAudioCell(GameSound::COIN);
    ASSERT_EQ(again, a) << "the oldest cell in the pool first";
    EXPECT_EQ(again->Id, id);
    EXPECT_EQ(again->clipName, "Audio/coin");
    EXPECT_EQ(again->loop, 1);
    EXPECT_EQ(again->duration, 0);
    EXPECT_EQ(again->delay, 0);
    EXPECT_EQ(again->interval, 0);
    EXPECT_EQ(again->audioPlayType, AudioPlayType::Normal);
    EXPECT_FALSE(again->audioSource->GetLoop());
}

}  // namespace

namespace {

// The music loops on its own channel; the switches silence a channel, not the playing.
TEST_F(Sound, MusicLoopsOnItsChannelAndTheSwitchesSilenceTheirChannelOnly) {
    engine::AudioMixer& mixer = engine::AudioEngine::Get().GetMixer();
    AudioSourceCell* music = SoundManager::PlayMusic(GameSound::MUSIC, 0.5f);
    ASSERT_NE(music, nullptr) << "the built loop is in the content";
    EXPECT_EQ(SoundManager::Music(), music);
    EXPECT_TRUE(music->audioSource->GetLoop());
    EXPECT_EQ(music->audioSource->GetChannel(), engine::AudioChannel::Music);
    EXPECT_FLOAT_EQ(music->audioSource->GetVolume(), 0.5f);
    EXPECT_EQ(SoundManager::PlayMusic(GameSound::MUSIC), music) << "the same loop is not started twice";
    const float clip = music->clip->Length();
    // The music started at 0 s, so this lands a second into its second round.
    RunTo(clip + 1.0f);
    EXPECT_TRUE(music->audioSource->IsPlaying()) << "the loop goes round";

    SoundManager::SetMusicOn(false);
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Music), 0.0f);
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Effects), 1.0f);
    EXPECT_TRUE(music->audioSource->IsPlaying()) << "silent, not stopped";
    SoundManager::SetMusicOn(true);
    SoundManager::SetSoundOn(false);
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Effects), 0.0f);
    // Played while effects are switched off: a cell is still handed out, since the switch only
    // sets the channel's volume to 0.
    AudioSourceCell* effect = SoundManager::PlaySound(GameSound::COIN);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->audioSource->GetChannel(), engine::AudioChannel::Effects);
    SoundManager::SetSoundOn(true);

    SoundManager::StopMusic();
    EXPECT_EQ(SoundManager::Music(), nullptr);
    EXPECT_FALSE(Out(music));
    EXPECT_EQ(music->audioSource->GetChannel(), engine::AudioChannel::Effects) << "a recycled cell plays effects again";
}

}  // namespace

// A cell's entry among the playing ones is kept when the cell goes back, and serves the next cell
// that plays: it must then name that cell, and the gone one not at all.
TEST_F(Sound, APlayingCellsEntryReusedFromARecycledOneNamesTheNewCell) {
    AddClip("short", 0.2f);
    AudioSourceCell* first = SoundManager::GetAudioCell("short");
    const int32_t firstId = first->Id;
    first->Play();
    RunTo(0.3f);
    ASSERT_FALSE(Out(first));
    EXPECT_EQ(SoundManager::cellDic.count(firstId), 0u);
    // Taken as a baseline because the list is static and may hold entries from earlier cases; only
    // the change by one matters below.
    const std::size_t spares = SoundManager::spareCellEntries.size();
    EXPECT_GE(spares, 1u);

    AddClip("long", 1.0f);
    AudioSourceCell* second = SoundManager::GetAudioCell("long");
    second->SetAudioPlayType(AudioPlayType::Single_Ori)->Play();
    EXPECT_EQ(SoundManager::spareCellEntries.size(), spares - 1) << "the kept entry was taken";
    ASSERT_EQ(SoundManager::cellDic.count(second->Id), 1u);
    // The count above checks the reused entry's key, this its value; both have to be rewritten for
    // the new cell.
    EXPECT_EQ(SoundManager::cellDic.at(second->Id).Get(), second);
    // The pool may hand out the same cell again, and then its Id is rightly present, so absence is
    // checked only for a different one.
    if (second->Id != firstId) {
        EXPECT_EQ(SoundManager::cellDic.count(firstId), 0u);
    }
    RunTo(1.4f);
    EXPECT_FALSE(Out(second));
    EXPECT_EQ(SoundManager::cellDic.count(second->Id), 0u);
    EXPECT_EQ(SoundManager::singleOriDic.count("Audio/long"), 0u);
}
