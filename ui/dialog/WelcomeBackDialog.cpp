/*
 * Shows what the player gained while away, from a report handed to Show. Show either merges the
 * report into the open dialog or opens a new one, then calls Refresh to turn the figures into
 * text. OnStart binds only the collect button, because the report is stored after Open returns.
 * Nothing here credits the gains: collecting just closes the dialog.
 */
#include "ui/dialog/WelcomeBackDialog.h"

#include <cmath>
#include <cstdio>

#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "numbers/DigitGroups.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/framework/DialogManager.h"

namespace {
constexpr int KEY_AWAY = 66;  // "You were away for {0}"
}  // namespace

void WelcomeBackDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<WelcomeBackDialog>("WelcomeBackDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtAway", &WelcomeBackDialog::txtAway)
        .Field("txtGold", &WelcomeBackDialog::txtGold)
        .Field("txtVolleys", &WelcomeBackDialog::txtVolleys)
        .Field("txtPower", &WelcomeBackDialog::txtPower)
        .Field("txtHp", &WelcomeBackDialog::txtHp)
        .Field("btnCollect", &WelcomeBackDialog::btnCollect);
}

WelcomeBackDialog* WelcomeBackDialog::Show(const OfflineIncomeReport& income) {
    using BaseFramework::UI::DialogManager;
    WelcomeBackDialog* dialog = DialogManager::GetDialog<WelcomeBackDialog>();
    // A dialog still on show adds the new report to its own, so one screen presents the sum of
    // both. One that is closing for good would take the new figures with it, so that case opens a
    // dialog and replaces the report.
    if (dialog && !dialog->IsClosingForGood()) {
        dialog->report.Add(income);
    } else {
        dialog = DialogManager::Open<WelcomeBackDialog>(LAYER);
        if (!dialog) return nullptr;
        dialog->report = income;
    }
    dialog->Refresh();
    return dialog;
}

void WelcomeBackDialog::OnStart() {
    engine::Ref<WelcomeBackDialog> self(this);
    ButtonExtension::AddClick(btnCollect.Get(), [self] {
        if (WelcomeBackDialog* d = self.Get()) d->OnBtnCollect();
    });
}

void WelcomeBackDialog::Refresh() {
    std::string away = LocalizationManager::Instance().Get(KEY_AWAY);
    // A translation without the placeholder would lose the duration, so the bare duration is shown
    // instead.
    away = away.find("{0}") == std::string::npos ? AwayText(report.awaySeconds)
                                                  : BaseFramework::Format(away, AwayText(report.awaySeconds));
    if (engine::UIText* t = txtAway.Get()) t->SetText(away);
    if (engine::UIText* t = txtGold.Get()) t->SetText("+" + report.gold.ToUnitFormat());
    if (engine::UIText* t = txtVolleys.Get()) t->SetText(VolleysText(report.volleys));
    if (engine::UIText* t = txtPower.Get()) t->SetText(report.atkPower.ToUnitFormat());
    if (engine::UIText* t = txtHp.Get()) t->SetText(report.hp.ToUnitFormat());
}

void WelcomeBackDialog::OnBtnCollect() { Close(); }

std::string WelcomeBackDialog::AwayText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Whole units, rounded down, and the text uses at most two of them: 93784 s is 1 day and 26 %
    // 24 = 2 hours, "1 d 2 h", while 3725 s gives "1 h 2 min".
    const std::int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    char text[64];
    if (days > 0)
        std::snprintf(text, sizeof text, "%lld d %lld h", static_cast<long long>(days), static_cast<long long>(hours));
    else if (hours > 0)
        std::snprintf(text, sizeof text, "%lld h %lld min", static_cast<long long>(hours), static_cast<long long>(minutes));
    else if (minutes > 0)
        std::snprintf(text, sizeof text, "%lld min", static_cast<long long>(minutes));
    else
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>(seconds));
    return text;
}

std::string WelcomeBackDialog::VolleysText(float volleys) {
    // Written as a negated comparison so that NaN also gives "0", along with zero and negatives.
    if (!(volleys > 0)) return "0";
    if (volleys >= 10000.0f) return (BigInt(1) * volleys).ToUnitFormat();
    const double whole = std::floor(static_cast<double>(volleys));
    // Cut off, not rounded, so the text does not overstate the count: 12.57 gives "12.5" and 0.05
    // gives "0". From 1000 the tenths are dropped and only the grouped whole part remains.
    const double tenths = std::floor((static_cast<double>(volleys) - whole) * 10.0);
    std::string text = DigitGroups::Group(std::to_string(static_cast<long long>(whole)));
    if (tenths > 0 && whole < 1000) text += "." + std::to_string(static_cast<int>(tenths));
    return text;
}
