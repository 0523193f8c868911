/*
 * Runs the settings page as a thin layer over the player records, which hold the real values. A
 * control's handler writes its new value into SettingInfo or OptionsInfo and calls Changed, which
 * pushes the records to the sound, number, motion, scale and shortcut systems, redraws the
 * controls through Refresh and updates the main screen if it is there. The dialog keeps no copy of
 * a setting, so ApplySettings can also be called without an open dialog. Export, import and the
 * weekly reminder sit beside this loop and work on the whole save; their row opens only where
 * PageSave offers them.
 */
#include "ui/dialog/SettingsDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "data/language/LocalizationManager.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveExport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "numbers/NumberFormat.h"
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/KeyShortcuts.h"
#include "ui/main/MainDialog.h"

using BaseFramework::UI::DialogManager;

namespace {

// The language file's texts of the page's save row and its reminder.
constexpr int KEY_STORAGE_KEPT = 143;       // the browser keeps the save
constexpr int KEY_STORAGE_CLEARABLE = 144;  // the browser may clear it
constexpr int KEY_STORAGE_ASKING = 145;     // no answer yet
constexpr int KEY_REMINDER = 146;           // the last export is a week old: export now?
constexpr int KEY_EXPORT = 141;             // "Export save", the reminder's first answer
constexpr int KEY_NOT_NOW = 147;

// The space between two rows of the list, as the layout has it.
constexpr float ROW_GAP = 12;

// A layout may leave a face out: a null one is skipped, so callers pass the reference's content
// unchecked.
void ShowOn(engine::Transform* face, bool on) {
    if (face) face->GetSceneObject()->SetActive(on);
}

// Rounds to the nearest whole second, so a stored 2.6 reads "3 s"; the record itself keeps its
// fraction.
std::string SecondsText(float seconds) {
    const auto whole = static_cast<int>(std::lround(seconds));
    return std::to_string(whole) + " s";
}

}  // namespace

// The strings are the content field names listed in the header, so renaming a member here must
// leave its string as the layout has it.
void SettingsDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<SettingsDialog>("SettingsDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("btnClose", &SettingsDialog::btnClose)
        .Field("btnDone", &SettingsDialog::btnDone)
        .Field("btnMusic", &SettingsDialog::btnMusic)
        .Field("btnSound", &SettingsDialog::btnSound)
        .Field("btnMotion", &SettingsDialog::btnMotion)
        .Field("onMusic", &SettingsDialog::onMusic)
        .Field("onSound", &SettingsDialog::onSound)
        .Field("onMotion", &SettingsDialog::onMotion)
        .Field("btnUnits", &SettingsDialog::btnUnits)
        .Field("btnScientific", &SettingsDialog::btnScientific)
        .Field("btnDigits", &SettingsDialog::btnDigits)
        .Field("selUnits", &SettingsDialog::selUnits)
        .Field("selScientific", &SettingsDialog::selScientific)
        .Field("selDigits", &SettingsDialog::selDigits)
        .Field("txtUnits", &SettingsDialog::txtUnits)
        .Field("txtScientific", &SettingsDialog::txtScientific)
        .Field("txtDigits", &SettingsDialog::txtDigits)
        .Field("txtUnitsSel", &SettingsDialog::txtUnitsSel)
        .Field("txtScientificSel", &SettingsDialog::txtScientificSel)
        .Field("txtDigitsSel", &SettingsDialog::txtDigitsSel)
        .Field("btnScaleDown", &SettingsDialog::btnScaleDown)
        .Field("btnScaleUp", &SettingsDialog::btnScaleUp)
        .Field("txtScale", &SettingsDialog::txtScale)
        .Field("btnSaveDown", &SettingsDialog::btnSaveDown)
        .Field("btnSaveUp", &SettingsDialog::btnSaveUp)
        .Field("txtSave", &SettingsDialog::txtSave)
        .Field("btnKeys", &SettingsDialog::btnKeys)
        .Field("onKeys", &SettingsDialog::onKeys)
        .Field("rows", &SettingsDialog::rows)
        .Field("rowSave", &SettingsDialog::rowSave)
        .Field("btnExport", &SettingsDialog::btnExport)
        .Field("btnImport", &SettingsDialog::btnImport)
        .Field("txtStorage", &SettingsDialog::txtStorage);
}

SettingsDialog* SettingsDialog::Show() { return DialogManager::Open<SettingsDialog>(LAYER); }

// Pushes every value whichever one changed, so the handlers need not say what they touched and a
// repeated call does no harm.
void SettingsDialog::ApplySettings() {
    SettingInfo& switches = PlayerData::settingInfo();
    OptionsInfo& options = PlayerData::optionsInfo();
    BaseFramework::SoundManager::SetMusicOn(switches.isMusicOn());
    BaseFramework::SoundManager::SetSoundOn(switches.isSoundOn());
    // The cast goes by number from OptionsInfo::Notation to NumberFormat::Notation, so both enums
    // must list their notations with the same values.
    NumberFormat::Set(static_cast<NumberFormat::Notation>(options.notation()));
    ReducedMotion::Set(options.reducedMotion());
    // The record holds whole percents and the panels take a factor: 110 becomes 1.1.
    BaseDialog::SetPanelScale(static_cast<float>(options.uiScalePercent()) / 100.0f);
    KeyShortcuts::SetGroupsOff(options.hotkeysOff());
}

// Looks for the nearest step strictly beyond `seconds`, so a value that is not in the list also
// lands on one: from 7, up gives 10 and down gives 5. The margin of 0.001 keeps a float that is a
// hair off a step from being answered with that same step.
float SettingsDialog::StepAutosave(float seconds, bool up) {
    if (up) {
        // The first match is the nearest only because AUTOSAVE_STEPS ascends: from 5, the steps 1
        // to 5 fail the test and 10 is returned.
        for (float step : AUTOSAVE_STEPS)
            if (step > seconds + 1e-3f) return step;
        return AUTOSAVE_STEPS.back();
    }
    // Walks the same list from its top, so the first smaller step is the nearest one below: from 5
    // that is 3.
    for (auto it = AUTOSAVE_STEPS.rbegin(); it != AUTOSAVE_STEPS.rend(); ++it)
        if (*it < seconds - 1e-3f) return *it;
    return AUTOSAVE_STEPS.front();
}

// Takes the time from the same clock that RemindToExport hands to ReminderDue, so that the age of
// an export is measured on one clock.
void SettingsDialog::ExportSave() {
    PageSave::Download(SaveExport::Write(CounterInfo::LocalSeconds()));
}

bool SettingsDialog::RemindToExport(bool offered) {
    if (!offered || !SaveExport::ReminderDue(PlayerData::optionsInfo(), CounterInfo::LocalSeconds()))
        return false;
    MessageBoxDialog* box = MessageBoxDialog::ShowMessage(LocalizationManager::Instance().Get(KEY_REMINDER),
                                                          MessageBoxDialog::BtnType::OKCANCEL);
    // With no box nothing was asked, so the shown mark stays unset and a later call can try again.
    if (!box) return false;
    // Shown is answered: a dismissed reminder stays away until the next export is a week old.
    PlayerData::optionsInfo().exportReminderShown(true);
    PlayerData::SaveAll();
    box->SetOkBtn(LocalizationManager::Instance().Get(KEY_EXPORT));
    box->SetCancelBtn(LocalizationManager::Instance().Get(KEY_NOT_NOW));
    // The answers come after this function has returned, so the callbacks hold a Ref and look the
    // box up again instead of keeping the raw pointer.
    engine::Ref<MessageBoxDialog> self(box);
    box->SetOkCallBack([self] {
        ExportSave();
        if (MessageBoxDialog* d = self.Get()) d->Close();
    });
    // Declining needs no record of its own, since the reminder was marked as shown when the box
    // opened.
    box->SetCancleCallBack([self] {
        if (MessageBoxDialog* d = self.Get()) d->Close();
    });
    return true;
}

// Asking leaves the switch and shares the last return, which also gives any value outside the enum
// a text.
std::string SettingsDialog::StorageText(PageSave::Storage storage) {
    switch (storage) {
        case PageSave::Storage::Kept: return LocalizationManager::Instance().Get(KEY_STORAGE_KEPT);
        case PageSave::Storage::MayBeCleared: return LocalizationManager::Instance().Get(KEY_STORAGE_CLEARABLE);
        case PageSave::Storage::Asking: break;
    }
    return LocalizationManager::Instance().Get(KEY_STORAGE_ASKING);
}

void SettingsDialog::OnStart() {
    engine::Ref<SettingsDialog> self(this);
    // Gives each button the same frame around its action: a button missing from the layout is
    // skipped, and a click that finds the dialog gone does nothing. The click handler outlives
    // OnStart, so it captures the Ref and the action by value.
    auto bind = [&](engine::Button* button, auto action) {
        if (!button) return;
        ButtonExtension::AddClick(button, [self, action] {
            SettingsDialog* d = self.Get();
            if (!d) return;
            // The click sound comes before the action, so the sound button's own click is still
            // played under the switch's old state.
            BaseFramework::SoundManager::PlaySound(GameSound::CLICK);
            action(*d);
        });
    };
    bind(btnClose.Get(), [](SettingsDialog& d) { d.Done(); });
    bind(btnDone.Get(), [](SettingsDialog& d) { d.Done(); });
    bind(btnMusic.Get(), [](SettingsDialog& d) { d.ToggleMusic(); });
    bind(btnSound.Get(), [](SettingsDialog& d) { d.ToggleSound(); });
    bind(btnMotion.Get(), [](SettingsDialog& d) { d.ToggleMotion(); });
    // The numbers 0, 1 and 2 are cast to OptionsInfo::Notation in SetNotation, so they must stay
    // in step with the Units, Scientific and Digits that Refresh compares against.
    bind(btnUnits.Get(), [](SettingsDialog& d) { d.SetNotation(0); });
    bind(btnScientific.Get(), [](SettingsDialog& d) { d.SetNotation(1); });
    bind(btnDigits.Get(), [](SettingsDialog& d) { d.SetNotation(2); });
    bind(btnScaleDown.Get(), [](SettingsDialog& d) { d.ChangeScale(false); });
    bind(btnScaleUp.Get(), [](SettingsDialog& d) { d.ChangeScale(true); });
    bind(btnSaveDown.Get(), [](SettingsDialog& d) { d.ChangeAutosave(false); });
    bind(btnSaveUp.Get(), [](SettingsDialog& d) { d.ChangeAutosave(true); });
    // The index is captured by value and picks the entry of KeyShortcuts::GROUPS, so the layout's
    // order of buttons decides which group each one switches.
    for (size_t i = 0; i < btnKeys.size(); ++i) bind(btnKeys[i].Get(), [i](SettingsDialog& d) { d.ToggleKeys(i); });
    if (PageSave::Offered()) {
        bind(btnExport.Get(), [](SettingsDialog&) { ExportSave(); });
        bind(btnImport.Get(), [](SettingsDialog& d) { d.ImportSave(); });
        OpenSaveRow();
    }
    // Each notation button shows what it makes of the same number.
    const std::pair<engine::UIText*, NumberFormat::Notation> samples[] = {
        {txtUnits.Get(), NumberFormat::Notation::Units},       {txtUnitsSel.Get(), NumberFormat::Notation::Units},
        {txtScientific.Get(), NumberFormat::Notation::Scientific}, {txtScientificSel.Get(), NumberFormat::Notation::Scientific},
        {txtDigits.Get(), NumberFormat::Notation::Digits},     {txtDigitsSel.Get(), NumberFormat::Notation::Digits}};
    // Each sample is formatted with its own notation, not the current one, so it is written once
    // here and Refresh leaves it alone.
    for (const auto& [text, notation] : samples)
        if (text) text->SetText(NumberFormat::Format(SAMPLE_NUMBER, notation));
    Refresh();
}

void SettingsDialog::OnBackClick() { Done(); }

void SettingsDialog::ToggleMusic() {
    SettingInfo& s = PlayerData::settingInfo();
    s.isMusicOn(!s.isMusicOn());
    Changed();
}

void SettingsDialog::ToggleSound() {
    SettingInfo& s = PlayerData::settingInfo();
    s.isSoundOn(!s.isSoundOn());
    Changed();
}

void SettingsDialog::ToggleMotion() {
    OptionsInfo& o = PlayerData::optionsInfo();
    o.reducedMotion(!o.reducedMotion());
    Changed();
}

void SettingsDialog::SetNotation(std::int32_t notation) {
    PlayerData::optionsInfo().notation(static_cast<OptionsInfo::Notation>(notation));
    Changed();
}

void SettingsDialog::ChangeScale(bool up) {
    OptionsInfo& o = PlayerData::optionsInfo();
    // Moves by one SCALE_STEP, for example from 100 to 90, with no range test here; Refresh
    // disables the button once its limit is reached.
    o.uiScalePercent(o.uiScalePercent() + (up ? SCALE_STEP : -SCALE_STEP));
    Changed();
}

void SettingsDialog::ChangeAutosave(bool up) {
    OptionsInfo& o = PlayerData::optionsInfo();
    o.autosaveSeconds(StepAutosave(o.autosaveSeconds(), up));
    Changed();
}

void SettingsDialog::ToggleKeys(size_t index) {
    // btnKeys is filled from the layout and may be longer than GROUPS; a surplus button changes
    // nothing.
    if (index >= std::size(KeyShortcuts::GROUPS)) return;
    OptionsInfo& o = PlayerData::optionsInfo();
    // A set bit means the group is off, and XOR flips just this group's bits: with a mask of 2, 0
    // becomes 2 (off) and the next click brings back 0 (on).
    o.hotkeysOff(o.hotkeysOff() ^ KeyShortcuts::GROUPS[index]);
    Changed();
}

void SettingsDialog::ImportSave() {
    // What the player changed here reaches the save before the picker: a refused file leaves
    // the game as it was, a taken one replaces the save whole.
    PlayerData::SaveAllNow();
    PageSave::PickFileToImport();
}

void SettingsDialog::OpenSaveRow() {
    auto* row = static_cast<engine::UIRect*>(rowSave.Get());
    auto* list = static_cast<engine::UIRect*>(rows.Get());
    // An active row has already been given its room; going on would push the rows below it down a
    // second time.
    if (!row || !list || row->GetSceneObject()->IsActiveSelf()) return;
    row->GetSceneObject()->SetActive(true);
    // The rows hang from the list's top: those below the save row make room for it, and the
    // list grows by as much (it scrolls when taller than its view).
    const float room = row->GetSizeDelta().y + ROW_GAP;
    // Anchored y grows upwards, so the rows below have a smaller y. With a save row 60 high the
    // room is 72, and a row at -300 moves to -372, while rows at or above rowY stay.
    const float rowY = row->GetAnchoredPosition().y;
    for (engine::Transform* child : list->GetChildren()) {
        auto* other = static_cast<engine::UIRect*>(child);
        if (other == row || other->GetAnchoredPosition().y >= rowY) continue;
        other->SetAnchoredPosition(other->GetAnchoredPosition() - engine::Vec2{0, room});
    }
    list->SetSizeDelta(list->GetSizeDelta() + engine::Vec2{0, room});
}

void SettingsDialog::Done() {
    PlayerData::SaveAll();
    Close();
}

// ApplySettings must come first: it sets the notation and the panel scale that the calls after it
// draw with.
void SettingsDialog::Changed() {
    ApplySettings();
    ApplyPanelScale();
    Refresh();
    if (MainDialog* main = DialogManager::GetDialog<MainDialog>()) {
        main->RefreshNumbers();
        main->ApplyBombMotion();
    }
}

void SettingsDialog::Refresh() {
    const SettingInfo& s = PlayerData::settingInfo();
    const OptionsInfo& o = PlayerData::optionsInfo();
    ShowOn(onMusic.Get(), s.isMusicOn());
    ShowOn(onSound.Get(), s.isSoundOn());
    ShowOn(onMotion.Get(), o.reducedMotion());
    const auto notation = o.notation();
    ShowOn(selUnits.Get(), notation == OptionsInfo::Notation::Units);
    ShowOn(selScientific.Get(), notation == OptionsInfo::Notation::Scientific);
    ShowOn(selDigits.Get(), notation == OptionsInfo::Notation::Digits);
    // Bounded by both lists, since the layout may hold more or fewer faces than there are groups;
    // the face shows while the group's bits are clear.
    for (size_t i = 0; i < onKeys.size() && i < std::size(KeyShortcuts::GROUPS); ++i)
        ShowOn(onKeys[i].Get(), (o.hotkeysOff() & KeyShortcuts::GROUPS[i]) == 0);
    if (engine::UIText* t = txtScale.Get()) t->SetText(std::to_string(o.uiScalePercent()) + "%");
    if (engine::UIText* t = txtSave.Get()) t->SetText(SecondsText(o.autosaveSeconds()));
    if (engine::UIText* t = txtStorage.Get(); t && PageSave::Offered()) t->SetText(StorageText(PageSave::GetStorage()));
    // The steppers' ends: a button that cannot move its value further looks and acts disabled.
    if (engine::Button* b = btnScaleDown.Get()) b->SetInteractable(o.uiScalePercent() > OptionsInfo::MIN_UI_SCALE);
    if (engine::Button* b = btnScaleUp.Get()) b->SetInteractable(o.uiScalePercent() < OptionsInfo::MAX_UI_SCALE);
    // The margins mirror those in StepAutosave, so a button is enabled just when a further step
    // exists: at 60, 60 < 59.999 fails and the up button is off.
    if (engine::Button* b = btnSaveDown.Get()) b->SetInteractable(o.autosaveSeconds() > AUTOSAVE_STEPS.front() + 1e-3f);
    if (engine::Button* b = btnSaveUp.Get()) b->SetInteractable(o.autosaveSeconds() < AUTOSAVE_STEPS.back() - 1e-3f);
}
