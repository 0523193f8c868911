// The keyboard in the whole game, without a window: keys fed to the game's input as the window
// would feed them, and their effect read from the records and the dialogs. A key reaches its
// button only where a click on the button's middle would.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "PlaySession.h"
#include "battle/guide/GuideModule.h"
#include "app/KeyboardShortcuts.h"
#include "battle/BattleSeams.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "res/SoundManager.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/dialog/SettleDialog.h"
#include "ui/framework/DialogManager.h"
#include "ui/framework/KeyFocus.h"
#include "ui/main/AtkBtn.h"
#include "ui/main/KeyShortcuts.h"
#include "ui/main/MainDialog.h"

namespace {

using BaseFramework::UI::DialogManager;
using engine::KeyCode;

using Keys = e2e::PlaySession;

TEST_F(Keys, DigitKeysBuyTheirUpgradeOnlyWhenAClickWould) {
    ASSERT_NE(session->GetWorld().Get<KeyboardShortcuts>(), nullptr) << "a world with input reads the keyboard";
    const CounterInfo& counter = CounterInfo::instance();
    struct Case {
        KeyCode key;
        std::int32_t (CounterInfo::*level)() const;
    } cases[] = {{KeyCode::Alpha1, &CounterInfo::atkPowerLevel},
                 {KeyCode::Keypad2, &CounterInfo::atkSpeedLevel},
                 {KeyCode::Alpha3, &CounterInfo::atkNumLevel}};
    GiveGold("0");
    for (const Case& c : cases) {
        const std::int32_t before = (counter.*c.level)();
        Tap(c.key);
        EXPECT_EQ((counter.*c.level)(), before) << "no gold: the button is greyed out, the key buys nothing";
    }
    GiveGold("1000000000000");
    for (const Case& c : cases) {
        const std::int32_t before = (counter.*c.level)();
        Tap(c.key);
        EXPECT_EQ((counter.*c.level)(), before + 1) << "the key bought one level";
    }
    // Under the settings dialog the upgrade buttons cannot be clicked, so neither can their keys.
    ASSERT_NE(SettingsDialog::Show(), nullptr);
    Seconds(0.2);
    const std::int32_t before = counter.atkPowerLevel();
    Tap(KeyCode::Alpha1);
    EXPECT_EQ(counter.atkPowerLevel(), before);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(DialogManager::IsDialogShowing<SettingsDialog>()) << "Esc closes the settings";
    Tap(KeyCode::Alpha1);
    EXPECT_EQ(counter.atkPowerLevel(), before + 1) << "with the dialog gone the key buys again";
}

TEST_F(Keys, BAndSpacePressTheBombOnceTheBarIsFull) {
    UserInfo& user = UserInfo::instance();
    const auto half = static_cast<std::int32_t>(main->taskNum / 2);
    ASSERT_GT(half, 0);
    user.CollectedNum = half;
    main->UpdateCollectedNum();
    Tap(KeyCode::B);
    EXPECT_GE(user.CollectedNum, half) << "a bar half full: the bomb is greyed out, the key does not empty it";
    for (KeyCode key : {KeyCode::B, KeyCode::Space}) {
        user.CollectedNum = static_cast<std::int32_t>(main->taskNum);
        main->UpdateCollectedNum();
        ASSERT_EQ(main->btnBombState, 2);
        Tap(key);
        // The building's fragments start filling the bar again at once.
        EXPECT_LT(user.CollectedNum, static_cast<std::int32_t>(main->taskNum)) << "the bomb went off and emptied the bar";
        EXPECT_EQ(main->btnBombState, 1);
    }
    // A fresh save runs the tutorial: its steps on screen at each key (the bomb's, then the
    // upgrade's that the falling gold brings) gave way to the key instead of swallowing it.
    EXPECT_TRUE(GuideModule::instance()->IsDone(GuideModule::STEP_BOMB));
    EXPECT_TRUE(GuideModule::instance()->IsDone(GuideModule::STEP_UPGRADE));
}

TEST_F(Keys, EnterTakesTheRewardOnceTheNextButtonShows) {
    BattleSeams::OpenSettleDialog();
    Seconds(0.5);
    auto* settle = DialogManager::GetDialog<SettleDialog>();
    ASSERT_NE(settle, nullptr);
    const BigInt gold = UserInfo::instance().Gold;
    Tap(KeyCode::Return);
    EXPECT_TRUE(DialogManager::IsDialogShowing<SettleDialog>()) << "the next button is still hidden";
    EXPECT_LT(UserInfo::instance().Gold, gold + settle->gold) << "and no reward was paid";
    Seconds(SettleDialog::NEXT_DELAY);
    const BigInt reward = settle->gold;
    const BigInt before = UserInfo::instance().Gold;
    Tap(KeyCode::Return);
    EXPECT_FALSE(DialogManager::IsDialogShowing<SettleDialog>()) << "Enter took the reward";
    // Paid once, as the next button pays (the battle goes on and adds its own bits meanwhile).
    EXPECT_GE(UserInfo::instance().Gold, before + reward);
    EXPECT_LT(UserInfo::instance().Gold, before + reward * 2);
    // The next location loads; the music started at the boot plays on through it.
    Seconds(3.0);
    BaseFramework::AudioSourceCell* music = BaseFramework::SoundManager::Music();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->audioSource->IsPlaying());
}

}  // namespace

namespace {

using BaseFramework::UI::DialogManager;
using BaseFramework::UI::KeyFocus;
using engine::KeyCode;
using Focus = e2e::PlaySession;

TEST_F(Focus, TabReachesEveryButtonOfTheDialogOnTopDrawsTheFocusAndEnterPressesIt) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    Tap(KeyCode::Tab);
    ASSERT_NE(KeyFocus::Focused(), nullptr) << "Tab focuses a button";
    EXPECT_EQ(KeyFocus::Focused(), KeyFocus::Reachable(session->GetWorld()).front()) << "the first in reading order";
    for (int i = 0; i < 40 && KeyFocus::Focused() != main->btnSetting.Get(); ++i) Tap(KeyCode::Tab);
    ASSERT_EQ(KeyFocus::Focused(), main->btnSetting.Get()) << "Tab reaches the gear";
    // The ring is drawn over the focused button.
    engine::Transform* ring = main->btnSetting->GetTransform()->Find("FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->GetSceneObject()->IsActiveInHierarchy());
    Tap(KeyCode::Return);
    Seconds(0.5);
    auto* settings = DialogManager::GetDialog<SettingsDialog>();
    ASSERT_TRUE(settings && DialogManager::IsDialogShowing<SettingsDialog>()) << "Enter pressed the gear";
    EXPECT_EQ(KeyFocus::Focused(), nullptr) << "the gear under the dialog lost the focus";

    // Within the dialog: only its own buttons, and every one of them.
    const std::vector<engine::Button*> order = KeyFocus::Reachable(session->GetWorld());
    for (engine::Button* b : order) {
        bool inside = false;
        for (engine::Transform* t = b->GetTransform(); t && !inside; t = t->GetParent()) inside = t == settings->GetTransform();
        EXPECT_TRUE(inside) << b->GetSceneObject()->GetName() << " lies under the dialog on top";
    }
    for (engine::Button* b : {settings->btnMusic.Get(), settings->btnSound.Get(), settings->btnDone.Get(), settings->btnClose.Get()})
        EXPECT_NE(std::find(order.begin(), order.end(), b), order.end()) << b->GetSceneObject()->GetName() << " is reachable";
    for (int i = 0; i < 40 && KeyFocus::Focused() != settings->btnDone.Get(); ++i) Tap(KeyCode::Tab);
    ASSERT_EQ(KeyFocus::Focused(), settings->btnDone.Get());
    Tap(KeyCode::Return);
    Seconds(0.5);
    EXPECT_FALSE(DialogManager::IsDialogShowing<SettingsDialog>()) << "Enter pressed Done";
}

// In a low window at the largest scale the settings' rows are cut by their view: Tab onto a row
// below it scrolls it into view, and Tab round to the first row scrolls back up.
TEST_F(Focus, TabOntoARowOutsideTheSettingsViewScrollsItIntoView) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    engine::Screen::SetSize(1280, 720);
    input.SetScreen(1280, 720);
    Seconds(0.1);  // laid out for the new size
    PlayerData::optionsInfo().uiScalePercent(150);
    SettingsDialog::ApplySettings();
    SettingsDialog* settings = SettingsDialog::Show();
    Seconds(0.5);
    ASSERT_NE(settings, nullptr);
    auto box = [](engine::Transform* t) {
        engine::Vec3 c[4];
        static_cast<engine::UIRect*>(t)->GetWorldCorners(c);
        return engine::Rect::MinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
    };
    engine::Transform* view = settings->content->Find("View");
    auto shows = [&](engine::Button* b) {
        const engine::Rect r = box(b->GetTransform()), v = box(view);
        return r.YMin() >= v.YMin() - 0.5f && r.YMax() <= v.YMax() + 0.5f;
    };
    engine::Button* last = settings->btnKeys.back().Get();
    ASSERT_LT(box(last->GetTransform()).YMax(), box(view).YMin()) << "the last row starts below the view";
    for (int i = 0; i < 40 && KeyFocus::Focused() != last; ++i) Tap(KeyCode::Tab);
    ASSERT_EQ(KeyFocus::Focused(), last) << "Tab reaches the row below the view";
    Seconds(0.5);
    EXPECT_TRUE(shows(last)) << "the focused row is scrolled into view, and stays there";
    engine::Button* first = settings->btnMusic.Get();
    EXPECT_FALSE(shows(first));
    for (int i = 0; i < 40 && KeyFocus::Focused() != first; ++i) Tap(KeyCode::Tab);
    ASSERT_EQ(KeyFocus::Focused(), first);
    Seconds(0.5);
    EXPECT_TRUE(shows(first)) << "back up to the first row";
    PlayerData::optionsInfo().uiScalePercent(100);
    SettingsDialog::ApplySettings();
}

}  // namespace

namespace {

using BaseFramework::UI::DialogManager;
using engine::KeyCode;
using Groups = e2e::PlaySession;

// Each hotkey group's switch in the settings stops exactly its own keys, and is kept.
TEST_F(Groups, EachHotkeyGroupCanBeSwitchedOffInTheSettings) {
    CounterInfo::instance().guideStep = GuideModule::ALL_STEPS;
    GiveGold("1000000000000000000000000");
    SettingsDialog* settings = SettingsDialog::Show();
    Seconds(0.5);
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->btnKeys.size(), std::size(KeyShortcuts::GROUPS)) << "a switch per group";
    TapOn(settings->btnKeys[0]->GetTransform());  // the upgrades' keys off
    EXPECT_EQ(PlayerData::optionsInfo().hotkeysOff(), KeyShortcuts::UPGRADES) << "kept in the options";
    EXPECT_FALSE(settings->onKeys[0]->GetSceneObject()->IsActiveSelf()) << "the switch shows off";
    settings->Done();
    Seconds(0.5);

    const CounterInfo& counter = CounterInfo::instance();
    const std::int32_t power = counter.atkPowerLevel();
    Tap(KeyCode::Alpha1);
    EXPECT_EQ(counter.atkPowerLevel(), power) << "a switched-off key buys nothing";
    TapOn(main->atkPower->btn->GetTransform());
    EXPECT_EQ(counter.atkPowerLevel(), power + 1) << "the card itself still buys";

    settings = SettingsDialog::Show();
    Seconds(0.5);
    ASSERT_NE(settings, nullptr);
    TapOn(settings->btnKeys[0]->GetTransform());
    settings->Done();
    Seconds(0.5);
    Tap(KeyCode::Alpha1);
    EXPECT_EQ(counter.atkPowerLevel(), power + 2) << "switched on again, the key buys";
    EXPECT_EQ(PlayerData::optionsInfo().hotkeysOff(), 0);
}

}  // namespace
