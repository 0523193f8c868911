// The settings dialog from its shipped layout, used through the pointer: each control changes
// its record within its range, shows it, and applies it; the back key closes the dialog.
#include <gtest/gtest.h>

#include "data/player/PlayerData.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "numbers/NumberFormat.h"
#include "ui/DialogFixture.h"
#include "ui/dialog/SettingsDialog.h"
#include "ui/effect/ReducedMotion.h"

using BaseFramework::UI::DialogManager;

namespace {

// Opens the shipped settings dialog over an empty store, clicks its controls and checks three
// things for them: the stored record, what the dialog shows and the setting the game uses. ClickOn
// finds a button's present screen point, clicks it and lets time pass before the next one. The
// store, the player records, the number format, reduced motion and the panel scale are all global,
// so setup starts them from defaults and teardown puts them back.
class Settings : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        // The store is emptied before the cached records are dropped, and both happen before the
        // dialog opens, so it reads default values and not those of an earlier test.
        engine::KeyValueStore::Default().DeleteAll();
        PlayerData::Forget();
        DialogFixture::SetUp();
        dialog = SettingsDialog::Show();
        ASSERT_NE(dialog, nullptr) << "the layout is shipped";
        StepSeconds(0.2f);
    }
    void TearDown() override {
        DialogFixture::TearDown();
        // These settings are static and would otherwise carry over into later tests, for example
        // as enlarged panels or another number notation.
        NumberFormat::Set(NumberFormat::Notation::Units);
        ReducedMotion::Set(false);
        BaseFramework::UI::BaseDialog::SetPanelScale(1);
        PlayerData::Forget();
        // The store is wiped last, so anything written while the dialog and the records went away
        // is removed too.
        engine::KeyValueStore::Default().DeleteAll();
    }
    void ClickOn(engine::Button* button) {
        // A fatal assertion leaves only this helper, so after a missing button the test itself
        // carries on with its next line.
        ASSERT_NE(button, nullptr);
        // The point is worked out anew for each click, because changing the scale resizes the
        // panel and moves its buttons.
        pointer.Click(ScreenPointOf(button->GetTransform()));
        StepSeconds(0.2f);
    }
    SettingsDialog* dialog = nullptr;
};

TEST_F(Settings, SteppersWalkTheirRangeAndRestAtItsEnds) {
    // A reference to the live record, so each read below sees what the last click did.
    OptionsInfo& options = PlayerData::optionsInfo();
    ClickOn(dialog->btnScaleDown.Get());
    EXPECT_EQ(options.uiScalePercent(), 90);
    EXPECT_EQ(dialog->txtScale->GetText(), "90%");
    EXPECT_FALSE(dialog->btnScaleDown->IsInteractable()) << "the smallest scale";
    // Clicks the button that has just been disabled: the value must stay at 90 and not go below
    // its range.
    ClickOn(dialog->btnScaleDown.Get());
    EXPECT_EQ(options.uiScalePercent(), 90);
    for (int i = 0; i < 7; ++i) ClickOn(dialog->btnScaleUp.Get());
    EXPECT_EQ(options.uiScalePercent(), 150);
    // The record holds a percentage and the panels a factor, so 150 becomes 1.5.
    EXPECT_FLOAT_EQ(BaseFramework::UI::BaseDialog::PanelScale(), 1.5f) << "applied to the panels";
    EXPECT_FALSE(dialog->btnScaleUp->IsInteractable());
    EXPECT_GT(dialog->content->GetLocalScale().x, 1.0f) << "this panel grew at once";

    // From the default 3 s down to the first step, then up through every step to the last.
    ClickOn(dialog->btnSaveDown.Get());
    ClickOn(dialog->btnSaveDown.Get());
    EXPECT_FLOAT_EQ(options.autosaveSeconds(), 1.0f);
    EXPECT_FALSE(dialog->btnSaveDown->IsInteractable());
    // Each pass checks the present step before it clicks on to the next. The first pass therefore
    // sees the 1 s reached above, and the last one clicks at the final step, where the value has
    // to stay.
    for (float step : SettingsDialog::AUTOSAVE_STEPS) {
        EXPECT_FLOAT_EQ(options.autosaveSeconds(), step);
        ClickOn(dialog->btnSaveUp.Get());
    }
    EXPECT_FLOAT_EQ(options.autosaveSeconds(), 60.0f);
    EXPECT_EQ(dialog->txtSave->GetText(), "60 s");
    EXPECT_FALSE(dialog->btnSaveUp->IsInteractable());
    // An interval set elsewhere between two steps moves to the neighbouring steps.
    EXPECT_FLOAT_EQ(SettingsDialog::StepAutosave(4.0f, true), 5.0f);
    EXPECT_FLOAT_EQ(SettingsDialog::StepAutosave(4.0f, false), 3.0f);
}

TEST_F(Settings, SwitchesAndNotationChangeTheirRecordTheirFaceAndTheGame) {
    ClickOn(dialog->btnMusic.Get());
    EXPECT_FALSE(PlayerData::settingInfo().isMusicOn());
    // The switch's face is an object turned on and off, so its active state is what the player
    // sees.
    EXPECT_FALSE(dialog->onMusic->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(dialog->onSound->GetSceneObject()->IsActiveSelf()) << "the other switch stays";
    ClickOn(dialog->btnMusic.Get());
    EXPECT_TRUE(PlayerData::settingInfo().isMusicOn());
    EXPECT_TRUE(dialog->onMusic->GetSceneObject()->IsActiveSelf());

    EXPECT_FALSE(dialog->onMotion->GetSceneObject()->IsActiveSelf()) << "reduced motion is off by default";
    ClickOn(dialog->btnMotion.Get());
    EXPECT_TRUE(PlayerData::optionsInfo().reducedMotion());
    EXPECT_TRUE(ReducedMotion::On());

    EXPECT_TRUE(dialog->selUnits->GetSceneObject()->IsActiveSelf()) << "the unit suffixes by default";
    EXPECT_EQ(dialog->txtScientific->GetText(), "1.23e4") << "each button shows its writing";
    ClickOn(dialog->btnDigits.Get());
    // The saved record and the number formatter each have their own notation type, and one click
    // has to change both.
    EXPECT_EQ(PlayerData::optionsInfo().notation(), OptionsInfo::Notation::Digits);
    EXPECT_EQ(NumberFormat::Current(), NumberFormat::Notation::Digits);
    EXPECT_TRUE(dialog->selDigits->GetSceneObject()->IsActiveSelf());
    // The notation buttons act as one choice: marking the new one must unmark the old one.
    EXPECT_FALSE(dialog->selUnits->GetSceneObject()->IsActiveSelf());

    StepSeconds(3.0f);  // past the batch save's quiet time since the start
    PressBack();
    EXPECT_FALSE(DialogManager::IsDialogShowing<SettingsDialog>()) << "the back key closes the settings";
    // Loads a separate copy from the store instead of asking PlayerData for its cached record.
    // Digits and reduced motion both differ from the defaults, so these checks pass only if
    // closing really led to a write.
    const auto saved = PlayerDataInfo::DoLoad<OptionsInfo>(PlayerData::optionsInfo().PrefsKey());
    EXPECT_EQ(saved->notation(), OptionsInfo::Notation::Digits) << "and hands the records to the batch save, as done does";
    EXPECT_TRUE(saved->reducedMotion());
}

}  // namespace
