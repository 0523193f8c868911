#include "ui/dialog/EndingDialog.h"

#include <string>

#include "data/player/PlayerData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "numbers/DigitGroups.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/framework/DialogManager.h"
#include "ui/main/StatsPage.h"
#include "ui/tip/NumberTip.h"

void EndingDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<EndingDialog>("EndingDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("txtTime", &EndingDialog::txtTime)
        .Field("txtBuildings", &EndingDialog::txtBuildings)
        .Field("txtGold", &EndingDialog::txtGold)
        .Field("btnPlayOn", &EndingDialog::btnPlayOn);
}

EndingDialog* EndingDialog::Show() { return BaseFramework::UI::DialogManager::Open<EndingDialog>(LAYER); }

// The figures are read at the first frame, not when the fall is announced: the statistics count
// that same fall from the same announcement, and by now they have.
void EndingDialog::OnStart() {
    engine::Ref<EndingDialog> self(this);
    ButtonExtension::AddClick(btnPlayOn.Get(), [self] {
        if (EndingDialog* d = self.Get()) d->OnBtnPlayOn();
    });
    Refresh();
}

void EndingDialog::Refresh() {
    const StatsInfo& stats = PlayerData::statsInfo();
    if (txtTime) txtTime->SetText(StatsPage::FormatPlayTime(stats.playSeconds));
    if (txtBuildings) txtBuildings->SetText(DigitGroups::Group(std::to_string(stats.buildingsFlattened)));
    NumberTip::Show(txtGold.Get(), stats.goldEarned);
}

void EndingDialog::OnBtnPlayOn() { Close(); }
