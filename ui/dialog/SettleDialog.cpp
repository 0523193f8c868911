#include "ui/dialog/SettleDialog.h"

#include <vector>

#include "battle/BattleModule.h"
#include "battle/guide/GuideModule.h"
#include "core/task/CoroutineTask.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/tip/NumberTip.h"
#include "ui/ext/NumberText.h"

void SettleDialog::Register(engine::ComponentRegistry& registry) {
    registry.Add<SettleDialog>("SettleDialog")
        .Inherit<BaseFramework::UI::BaseDialog>()
        .Field("btnNext", &SettleDialog::btnNext)
        .Field("btnAD", &SettleDialog::btnAD)
        .Field("txtGoldNum", &SettleDialog::txtGoldNum)
        .Field("txtADNum", &SettleDialog::txtADNum)
        .Field("buttonsArea", &SettleDialog::buttonsArea);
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
    for (engine::UIText* t : {txtGoldNum.Get(), txtADNum.Get()})
        if (t) NumberTip::Show(t, gold, t->GetFontSize());
    // The hint leaves the reward it talks about readable.
    std::vector<engine::Transform*> reward;
    for (engine::UIText* t : {txtGoldNum.Get(), txtADNum.Get()})
        if (t) reward.push_back(t->GetTransform());
    GuideModule::instance()->Point(GuideModule::STEP_SETTLE, buttonsArea.Get(), LocalizationManager::Instance().Get(HINT_SETTLE),
                                   BUTTONS_FOCUS, reward);
}

void SettleDialog::OnBtnNext() {
    PlayerData::userInfo().AddGold(gold);
    NextScene();
    Close();
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
}

void SettleDialog::OnBtnAD() {
    PlayerData::userInfo().AddGold(gold * 2);
    NextScene();
    Close();
    BaseFramework::EventManager::InvokeEvent(EventID::GUIDE_MOVE);
}

void SettleDialog::NextScene() {
    // The erase takes the finished building's progress and fragments with it, so a location
    // delivered again starts whole.
    engine::KeyValueStore::Default().DeleteAll();
    // The delivery writes the records at once (they live only in memory now), so a crash loses
    // neither the reward nor the location.
    GameLogic::Battle::BattleModule::instance()->DeliverToNextScene();
}
