#include "ui/dialog/SettingsDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "data/player/PlayerData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "numbers/NumberFormat.h"
#include "res/GameSound.h"
#include "res/SoundManager.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/KeyShortcuts.h"
#include "ui/main/MainDialog.h"

using BaseFramework::UI::DialogManager;

namespace {

void ShowOn(engine::Transform* face, bool on) {
    if (face) face->GetSceneObject()->SetActive(on);
}

std::string SecondsText(float seconds) {
    const auto whole = static_cast<int>(std::lround(seconds));
    return std::to_string(whole) + " s";
}

}  // namespace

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
        .Field("onKeys", &SettingsDialog::onKeys);
}

SettingsDialog* SettingsDialog::Show() { return DialogManager::Open<SettingsDialog>(LAYER); }

void SettingsDialog::ApplySettings() {
    SettingInfo& switches = PlayerData::settingInfo();
    OptionsInfo& options = PlayerData::optionsInfo();
    BaseFramework::SoundManager::SetMusicOn(switches.isMusicOn());
    BaseFramework::SoundManager::SetSoundOn(switches.isSoundOn());
    NumberFormat::Set(static_cast<NumberFormat::Notation>(options.notation()));
    ReducedMotion::Set(options.reducedMotion());
    BaseDialog::SetPanelScale(static_cast<float>(options.uiScalePercent()) / 100.0f);
    KeyShortcuts::SetGroupsOff(options.hotkeysOff());
}

float SettingsDialog::StepAutosave(float seconds, bool up) {
    if (up) {
        for (float step : AUTOSAVE_STEPS)
            if (step > seconds + 1e-3f) return step;
        return AUTOSAVE_STEPS.back();
    }
    for (auto it = AUTOSAVE_STEPS.rbegin(); it != AUTOSAVE_STEPS.rend(); ++it)
        if (*it < seconds - 1e-3f) return *it;
    return AUTOSAVE_STEPS.front();
}

void SettingsDialog::OnStart() {
    engine::Ref<SettingsDialog> self(this);
    auto bind = [&](engine::Button* button, auto action) {
        if (!button) return;
        ButtonExtension::AddClick(button, [self, action] {
            SettingsDialog* d = self.Get();
            if (!d) return;
            BaseFramework::SoundManager::PlaySound(GameSound::CLICK);
            action(*d);
        });
    };
    bind(btnClose.Get(), [](SettingsDialog& d) { d.Done(); });
    bind(btnDone.Get(), [](SettingsDialog& d) { d.Done(); });
    bind(btnMusic.Get(), [](SettingsDialog& d) { d.ToggleMusic(); });
    bind(btnSound.Get(), [](SettingsDialog& d) { d.ToggleSound(); });
    bind(btnMotion.Get(), [](SettingsDialog& d) { d.ToggleMotion(); });
    bind(btnUnits.Get(), [](SettingsDialog& d) { d.SetNotation(0); });
    bind(btnScientific.Get(), [](SettingsDialog& d) { d.SetNotation(1); });
    bind(btnDigits.Get(), [](SettingsDialog& d) { d.SetNotation(2); });
    bind(btnScaleDown.Get(), [](SettingsDialog& d) { d.ChangeScale(false); });
    bind(btnScaleUp.Get(), [](SettingsDialog& d) { d.ChangeScale(true); });
    bind(btnSaveDown.Get(), [](SettingsDialog& d) { d.ChangeAutosave(false); });
    bind(btnSaveUp.Get(), [](SettingsDialog& d) { d.ChangeAutosave(true); });
    for (size_t i = 0; i < btnKeys.size(); ++i) bind(btnKeys[i].Get(), [i](SettingsDialog& d) { d.ToggleKeys(i); });
    // Each notation button shows what it makes of the same number.
    const std::pair<engine::UIText*, NumberFormat::Notation> samples[] = {
        {txtUnits.Get(), NumberFormat::Notation::Units},       {txtUnitsSel.Get(), NumberFormat::Notation::Units},
        {txtScientific.Get(), NumberFormat::Notation::Scientific}, {txtScientificSel.Get(), NumberFormat::Notation::Scientific},
        {txtDigits.Get(), NumberFormat::Notation::Digits},     {txtDigitsSel.Get(), NumberFormat::Notation::Digits}};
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
    o.uiScalePercent(o.uiScalePercent() + (up ? SCALE_STEP : -SCALE_STEP));
    Changed();
}

void SettingsDialog::ChangeAutosave(bool up) {
    OptionsInfo& o = PlayerData::optionsInfo();
    o.autosaveSeconds(StepAutosave(o.autosaveSeconds(), up));
    Changed();
}

void SettingsDialog::ToggleKeys(size_t index) {
    if (index >= std::size(KeyShortcuts::GROUPS)) return;
    OptionsInfo& o = PlayerData::optionsInfo();
    o.hotkeysOff(o.hotkeysOff() ^ KeyShortcuts::GROUPS[index]);
    Changed();
}

void SettingsDialog::Done() {
    PlayerData::SaveAll();
    Close();
}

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
    for (size_t i = 0; i < onKeys.size() && i < std::size(KeyShortcuts::GROUPS); ++i)
        ShowOn(onKeys[i].Get(), (o.hotkeysOff() & KeyShortcuts::GROUPS[i]) == 0);
    if (engine::UIText* t = txtScale.Get()) t->SetText(std::to_string(o.uiScalePercent()) + "%");
    if (engine::UIText* t = txtSave.Get()) t->SetText(SecondsText(o.autosaveSeconds()));
    // The steppers' ends: a button that cannot move its value further looks and acts disabled.
    if (engine::Button* b = btnScaleDown.Get()) b->SetInteractable(o.uiScalePercent() > OptionsInfo::MIN_UI_SCALE);
    if (engine::Button* b = btnScaleUp.Get()) b->SetInteractable(o.uiScalePercent() < OptionsInfo::MAX_UI_SCALE);
    if (engine::Button* b = btnSaveDown.Get()) b->SetInteractable(o.autosaveSeconds() > AUTOSAVE_STEPS.front() + 1e-3f);
    if (engine::Button* b = btnSaveUp.Get()) b->SetInteractable(o.autosaveSeconds() < AUTOSAVE_STEPS.back() - 1e-3f);
}
