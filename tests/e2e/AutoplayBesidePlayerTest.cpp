// The bot and a player at the same window: the player's taps and keys reach the game, and the bot
// stands aside until the player has left it untouched for the idle time.
#include <gtest/gtest.h>

#include "PlaySession.h"
#include "app/AutoPlayer.h"
#include "data/player/CounterInfo.h"
#include "engine/ui/Button.h"
#include "ui/dialog/SettingsDialog.h"

namespace {

using BaseFramework::UI::DialogManager;

constexpr double RESUME_AFTER = 8;

class BesidePlayer : public e2e::PlaySession {
protected:
    void SetUp() override {
        AutoPlayer::SetRequested(true);
        AutoPlayer::SetResumeAfter(RESUME_AFTER);
        PlaySession::SetUp();
    }
    void TearDown() override {
        PlaySession::TearDown();
        AutoPlayer::SetRequested(false);
        AutoPlayer::SetResumeAfter(60);
    }
    static int Levels() {
        const CounterInfo& c = CounterInfo::instance();
        return c.atkPowerLevel() + c.atkSpeedLevel() + c.atkNumLevel();
    }
};

TEST_F(BesidePlayer, TheGearOpensTheSettingsWhileTheBotPlays) {
    ASSERT_TRUE(main->btnSetting);
    TapOn(main->btnSetting->GetTransform());
    Seconds(1);
    EXPECT_TRUE(DialogManager::IsDialogShowing<SettingsDialog>()) << "the player's tap on the gear reached it";
}

TEST_F(BesidePlayer, AKeyStandsTheBotAsideUntilTheIdleTimeHasPassed) {
    GiveGold("1000000000");
    Tap(engine::KeyCode::Alpha1);
    const int afterKey = Levels();
    Seconds(RESUME_AFTER - 2);
    EXPECT_EQ(Levels(), afterKey) << "the bot bought while the player was at the keys";
    Seconds(4);
    EXPECT_GT(Levels(), afterKey) << "the bot plays again once the game is left untouched";
}

}  // namespace
