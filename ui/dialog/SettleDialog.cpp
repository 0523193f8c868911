#include "ui/dialog/SettleDialog.h"

#include <vector>

#include "battle/BattleModule.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/guide/GuideModule.h"
#include "core/task/CoroutineTask.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "ui/ext/ButtonExtension.h"
#include "ui/tip/NumberTip.h"
#include "ui/ext/NumberText.h"

namespace {
int FallingFragments() {
    const BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    return building ? building->FallingFragmentCount() : 0;
}
}  // namespace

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
    gold = BigInt(map.GoldNum);
    for (engine::UIText* t : {txtGoldNum.Get(), txtADNum.Get()})
        if (t) NumberTip::Show(t, gold, t->GetFontSize());
    if (FallingFragments() == 0) {
        Enter();
        return;
    }
    SetSeen(false);
}

// The fall is the reward's show: the panel, its dimming and its buttons wait until the last
// fragment has landed and paid (or a fragment that never lands has been waited for long enough).
void SettleDialog::OnUpdate() {
    BaseDialog::OnUpdate();
    if (_entered) return;
    const float dt = engine::Time::deltaTime();
    _waited += dt;
    _calm = FallingFragments() > 0 ? 0 : _calm + dt;
    if (_calm >= LANDING_BEAT || _waited >= MAX_ENTRANCE_WAIT) Enter();
}

void SettleDialog::SetSeen(bool seen) {
    engine::CanvasGroup* group = GetSceneObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = GetSceneObject()->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(seen ? 1 : 0);
    group->SetInteractable(seen);
    group->SetBlocksRaycasts(seen);
    // Unseen, its buttons are out of reach of the keys and the bot too.
    if (content) content->GetSceneObject()->SetActive(seen);
}

void SettleDialog::Enter() {
    _entered = true;
    SetSeen(true);
    engine::Ref<SettleDialog> self(this);
    // Hosted by the dialog: a settlement closed earlier takes its chain with it.
    BaseFramework::CoroutineTaskHandle chain = BaseFramework::CoroutineTaskExtension::CreatCoroutineTask(this);
    chain->Delay(NEXT_DELAY);
    chain->Do([self] {
        if (SettleDialog* d = self.Get())
            if (engine::Button* next = d->btnNext.Get()) next->GetSceneObject()->SetActive(true);
    });
    chain->Execute();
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
