#include "ui/dialog/SettleDialog.h"

#include "battle/BattleModule.h"
#include "core/task/CoroutineTask.h"
#include "core/task/CoroutineTaskExtension.h"
#include "data/player/PlayerData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/ext/NumberText.h"

void SettleDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<SettleDialog>("SettleDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("btnNext", &SettleDialog::btnNext)
        .Field("btnAD", &SettleDialog::btnAD)
        .Field("txtGoldNum", &SettleDialog::txtGoldNum)
        .Field("txtADNum", &SettleDialog::txtADNum);
}

void SettleDialog::OnStart() {
    const MapBean& map = GameLogic::Battle::BattleModule::instance()->GetMapBeanByLocationID(
        PlayerData::counterInfo().locationID);
    engine::Ref<SettleDialog> self(this);
    ButtonExtension::AddClick(btnNext.Get(), [self] {
        if (SettleDialog* d = self.Get()) d->OnBtnNext();
    });
    ButtonExtension::AddClick(btnAD.Get(), [self] {
        if (SettleDialog* d = self.Get()) d->OnBtnAD();
    });
    // Hosted by the dialog: a settlement closed earlier takes its chain with it.
    BaseFramework::CoroutineTaskHandle chain = BaseFramework::CoroutineTaskExtension::CreatCoroutineTask(this);
    chain->Delay(NEXT_DELAY);
    chain->Do([self] {
        if (SettleDialog* d = self.Get())
            if (engine::Button* next = d->btnNext.Get()) next->GetSceneObject()->SetActive(true);
    });
    chain->Execute();
    gold = BigInt(map.GoldNum);
    const std::string shown = gold.ToUnitFormat();
    for (engine::UIText* t : {txtGoldNum.Get(), txtADNum.Get()})
        if (t) NumberText::Show(t, shown, t->GetFontSize());
}

void SettleDialog::OnBtnNext() {
    PlayerData::userInfo().AddGold(gold);
    NextScene();
    Close();
}

void SettleDialog::OnBtnAD() {
    PlayerData::userInfo().AddGold(gold * 2);
    NextScene();
    Close();
}

void SettleDialog::NextScene() {
    // The erase takes the finished building's progress and fragments with it, so a location
    // delivered again starts whole.
    engine::KeyValueStore::Default().DeleteAll();
    // The delivery writes the records at once (they live only in memory now), so a crash loses
    // neither the reward nor the location.
    GameLogic::Battle::BattleModule::instance()->DeliverToNextScene();
}
