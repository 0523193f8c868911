// The player's settings reach the game at its start, before anything plays or is written.
#include <gtest/gtest.h>

#include "app/GameWorld.h"
#include "core/app/GameSeams.h"
#include "data/player/PlayerData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/NumberFormat.h"
#include "res/SoundManager.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/framework/BaseDialog.h"

namespace {

TEST(SettingsAtStart, TheStoredSettingsSilenceTheirChannelsAndSetTheScreenBeforeTheMusicStarts) {
    engine::AudioEngine::Close();
    engine::AudioEngine::Open(true);
    auto world = BuildGameWorld({.contentDir = SIEGEWORKS_CONTENT_DIR});
    engine::KeyValueStore& store = engine::KeyValueStore::Default();
    // The store and PlayerData both outlive a single test, so both are emptied before new values
    // are set.
    store.DeleteAll();
    PlayerData::Forget();
    PlayerData::settingInfo().isMusicOn(false);
    PlayerData::settingInfo().isSoundOn(false);
    PlayerData::optionsInfo().notation(OptionsInfo::Notation::Scientific);
    PlayerData::optionsInfo().reducedMotion(true);
    PlayerData::optionsInfo().uiScalePercent(120);
    // Has to come before Forget(), which drops the values held in memory; unsaved ones would be
    // gone and the start below would not see them.
    PlayerData::SaveAllNow();
    PlayerData::Forget();  // from here the settings live only in the store, as after a restart
    // PlayMusic returns nullptr before SoundManager::Init(), so the sound is set up before the
    // music is asked for.
    GameSeams::Call(GameSeams::InitSound);
    GameSeams::Call(GameSeams::StartMusic);

    engine::AudioMixer& mixer = engine::AudioEngine::Get().GetMixer();
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Music), 0.0f);
    EXPECT_EQ(mixer.GetChannelVolume(engine::AudioChannel::Effects), 0.0f);
    ASSERT_NE(BaseFramework::SoundManager::Music(), nullptr) << "the music runs, silently, ready to be switched on";
    EXPECT_EQ(NumberFormat::Current(), NumberFormat::Notation::Scientific);
    EXPECT_TRUE(ReducedMotion::On());
    // 120 percent in the stored options becomes a factor of 1.2.
    EXPECT_FLOAT_EQ(BaseFramework::UI::BaseDialog::PanelScale(), 1.2f);

    BaseFramework::SoundManager::StopMusic();
    world.reset();
    engine::AudioEngine::Close();
    // Notation, reduced motion and panel scale are process-wide, so they are put back to keep
    // later tests from inheriting them.
    NumberFormat::Set(NumberFormat::Notation::Units);
    ReducedMotion::Set(false);
    BaseFramework::UI::BaseDialog::SetPanelScale(1);
    PlayerData::Forget();
    store.DeleteAll();
}

}  // namespace
