#include "ui/dialog/WelcomeBackDialog.h"

#include <cstdio>

#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/effect/ReducedMotion.h"
#include "ui/framework/DialogManager.h"
#include "ui/framework/DialogRoot.h"
#include "ui/hud/HudDialog.h"
#include "ui/main/MainDialog.h"

namespace {
constexpr int KEY_AWAY = 66;     // "You were away for {0}"
constexpr int KEY_VOLLEYS = 63;  // "{0} volleys × {1} power, rounded down"
constexpr int COINS = 6;         // that fly to the counter on collect

MainDialog* Main() { return BaseFramework::UI::DialogManager::GetDialog<MainDialog>(); }
}  // namespace

void WelcomeBackDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<WelcomeBackDialog>("WelcomeBackDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtAway", &WelcomeBackDialog::txtAway)
        .Field("txtGold", &WelcomeBackDialog::txtGold)
        .Field("txtDamage", &WelcomeBackDialog::txtDamage)
        .Field("txtHp", &WelcomeBackDialog::txtHp)
        .Field("txtTotal", &WelcomeBackDialog::txtTotal)
        .Field("txtVolleys", &WelcomeBackDialog::txtVolleys)
        .Field("btnCollect", &WelcomeBackDialog::btnCollect);
}

WelcomeBackDialog* WelcomeBackDialog::Show(const OfflineIncomeReport& income) {
    using BaseFramework::UI::DialogManager;
    WelcomeBackDialog* dialog = DialogManager::GetDialog<WelcomeBackDialog>();
    if (dialog && !dialog->IsClosingForGood()) {
        dialog->report.Add(income);
    } else {
        // A collected one is closed at once and goes at the end of this frame: the fresh one
        // shows only the new payment, and the two are never drawn together.
        dialog = DialogManager::Open<WelcomeBackDialog>(LAYER);
        if (!dialog) return nullptr;
        dialog->report = income;
        // However the dialog goes, the counter catches up with the purse.
        dialog->OnClose([] {
            if (MainDialog* main = Main()) main->ReleaseHeldGold();
        });
    }
    if (MainDialog* main = Main()) main->HoldBackGold(income.gold);
    dialog->Refresh();
    return dialog;
}

// A restart a few seconds after quitting pays its few seconds too, but a dialog for them is noise,
// and a brand-new player has been away from nothing: both get the floating gold text instead.
bool WelcomeBackDialog::Deserves(const OfflineIncomeReport& income, std::int64_t minAwaySeconds) {
    if (income.newGame) return false;
    const WelcomeBackDialog* showing = BaseFramework::UI::DialogManager::GetDialog<WelcomeBackDialog>();
    if (showing && !showing->IsClosingForGood()) return true;
    return income.awaySeconds >= minAwaySeconds;
}

void WelcomeBackDialog::OnStart() {
    engine::Ref<WelcomeBackDialog> self(this);
    ButtonExtension::AddClick(btnCollect.Get(), [self] {
        if (WelcomeBackDialog* d = self.Get()) d->OnBtnCollect();
    });
}

void WelcomeBackDialog::Refresh() {
    std::string away = LocalizationManager::Instance().Get(KEY_AWAY);
    away = away.find("{0}") == std::string::npos ? AwayText(report.awaySeconds)
                                                  : BaseFramework::Format(away, AwayText(report.awaySeconds));
    if (engine::UIText* t = txtAway.Get()) t->SetText(away);
    if (engine::UIText* t = txtGold.Get()) t->SetText(std::string("+").append(report.gold.ToUnitFormat()));
    // The receipt shows the factors the payment used: the damage after its cut to whole points,
    // so that damage × gold per damage is the gold paid, digit for digit where the notation
    // writes every digit.
    if (engine::UIText* t = txtDamage.Get()) t->SetText(report.damage.ToUnitFormat());
    if (engine::UIText* t = txtHp.Get()) t->SetText(report.hp.ToUnitFormat());
    if (engine::UIText* t = txtTotal.Get()) t->SetText(report.gold.ToUnitFormat());
    std::string volleys = LocalizationManager::Instance().Get(KEY_VOLLEYS);
    if (volleys.find("{0}") == std::string::npos) volleys = "{0} volleys × {1} power, rounded down";
    if (engine::UIText* t = txtVolleys.Get())
        t->SetText(BaseFramework::Format(volleys, OfflineIncomeReport::VolleysText(report.volleys), report.atkPower.ToUnitFormat()));
}

// The coins fly from the receipt's gold to the counter while it counts up; the close releases it.
// They fly on the layer right above the main screen's: seen over the counter they land in once
// this dialog is gone, and under whatever opens above the main screen meanwhile.
void WelcomeBackDialog::OnBtnCollect() {
    MainDialog* main = Main();
    engine::UIText* from = txtGold.Get();
    if (main && main->txtGold && from && !ReducedMotion::On())
        HudDialog::FlyCoins(BaseFramework::UI::DialogRoot::NodeAbove(main), from->GetTransform()->GetPosition(),
                            main->txtGold->GetTransform()->GetPosition(), COINS, MainDialog::COUNT_UP_SECONDS);
    Close();
}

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
