/*
 * Keeps a row of pooled catapults in line with the player's counters and fires them in staggered
 * volleys while the battle state is 0. Events drive it: state 0 hooks OnUpdate to the frame event,
 * state 1 unhooks it, and speed or count changes recompute the stagger. A catapult's place in the
 * vector decides both its slot and its delay. SceneManager::locationSceneData must be set before
 * catapults are placed, because the slots come from it.
 */
#include "battle/CatapultModule.h"

#include "battle/BattleSeams.h"
#include "battle/CatapultGo.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/pool/PoolHelper.h"
#include "core/timer/TimerManager.h"
#include "data/player/CounterInfo.h"
#include "engine/scene/Clock.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;

void CatapultModule::OnInit() {
    EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &CatapultModule::OnBattleStateUpdate));
    EventManager::AddEvent(EventID::ATKSPD_CHANGED, EventCallback<>(this, &CatapultModule::ATKSPD_Changed));
    EventManager::AddEvent(EventID::ATKNUM_CHANGED, EventCallback<>(this, &CatapultModule::ATKNUM_Changed));
    Singleton<CatapultModule>::OnInit();
}

void CatapultModule::Dispose() {
    EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &CatapultModule::OnBattleStateUpdate));
    EventManager::RemoveEvent(EventID::ATKSPD_CHANGED, EventCallback<>(this, &CatapultModule::ATKSPD_Changed));
    EventManager::RemoveEvent(EventID::ATKNUM_CHANGED, EventCallback<>(this, &CatapultModule::ATKNUM_Changed));
    // OnInit does not add this one, OnBattleStateUpdate does; it has to go too, or the frame event
    // would still call a disposed module.
    EventManager::RemoveEvent(EventID::ON_UPDATE, EventCallback<>(this, &CatapultModule::OnUpdate));
    BaseFramework::TimerManager::Stop("DelayOpenSettleDialog");
    Singleton<CatapultModule>::Dispose();
}

void CatapultModule::LoadCatapult() {
    for (auto& cata : catapults)
        if (CatapultGo* c = cata.Get()) c->ReturnToPool();
    catapults.clear();
    for (int i = 0; i < CounterInfo::instance().atkNum; ++i) AddCatapult(i);
    ResetCatapultPos();
    ATKNUM_Changed();
    ATKSPD_Changed();
}

void CatapultModule::UpdateCatapultNum() {
    for (int i = static_cast<int>(catapults.size()); i < CounterInfo::instance().atkNum; ++i) AddCatapult(i);
    ResetCatapultPos();
}

void CatapultModule::AddCatapult(int index) { InitCatapultState(GenCatapultGo(index)); }

CatapultGo* CatapultModule::GenCatapultGo(int) {
    BaseFramework::PoolHelper::InitPool<CatapultGo>("CatapultGo", "PoolPrototype/Catapult");
    CatapultGo* cata = BaseFramework::PoolHelper::Pop<CatapultGo>("CatapultGo");
    cata->GetSceneObject()->SetActive(true);
    return cata;
}

void CatapultModule::InitCatapultState(CatapultGo* cata) { catapults.emplace_back(cata); }

void CatapultModule::ResetCatapultPos() {
    const int n = CounterInfo::instance().atkNum;
    // The count picks the root: with atkNum 3, CatapultRoot2 and its children 0 to 2 are used. A
    // count outside 1 to 5 makes at() throw std::out_of_range.
    engine::Transform* formation = SceneManager::locationSceneData->catapultRoot.at(static_cast<std::size_t>(n - 1)).Get();
    for (int i = 0; i < n && i < static_cast<int>(catapults.size()); ++i) {
        CatapultGo* cata = catapults[static_cast<std::size_t>(i)].Get();
        if (!cata) continue;
        engine::Transform* t = cata->GetTransform();
        t->SetParent(formation->GetChild(i), false);
        t->SetLocalPosition(engine::Vec3::Zero());
        t->SetLocalEulerAngles({0, -90, 0});
        t->SetLocalScale(engine::Vec3::One());
    }
}

void CatapultModule::ATKSPD_Changed() {
    atkSpd = CounterInfo::instance().atkSpd;
    // With atkSpd 2 and atkNum 2 the stagger is 2 / 5 = 0.4, so the catapults get offsets 0 and
    // 0.4. For atkNum catapults the last offset stays below half of atkSpd.
    shotOffset = ShotOffset(atkSpd, atkNum);
}

void CatapultModule::ATKNUM_Changed() {
    atkNum = CounterInfo::instance().atkNum;
    shotOffset = ShotOffset(atkSpd, atkNum);
}

void CatapultModule::Volley() {
    for (std::size_t i = 0; i < catapults.size(); ++i)
        if (CatapultGo* c = catapults[i].Get()) c->Shot(shotOffset * static_cast<float>(i));
}

void CatapultModule::OnBattleStateUpdate(int state) {
    const EventCallback<> tick(this, &CatapultModule::OnUpdate);
    if (state == 1) {
        // A repeated 1, or a 1 with no fight before it, schedules nothing. This test needs the
        // previous state, so battleState is written last.
        if (battleState == 0) {
            BaseFramework::TimerManager::Start("DelayOpenSettleDialog", [] {
                if (BattleSeams::OpenSettleDialog) BattleSeams::OpenSettleDialog();
            }, 1.0f);
        }
        EventManager::RemoveEvent(EventID::ON_UPDATE, tick);
    } else if (state == 0) {
        Volley();
        // Removing first keeps a single subscription when state 0 arrives twice in a row.
        EventManager::RemoveEvent(EventID::ON_UPDATE, tick);
        EventManager::AddEvent(EventID::ON_UPDATE, tick);
    }
    battleState = state;
}

void CatapultModule::OnUpdate() {
    const float t = engine::Time::time();
    if (t - lastShotTime > atkSpd) {
        // Counting restarts from now instead of adding atkSpd, so a long stall gives one volley
        // and not a burst.
        lastShotTime = t;
        Volley();
    }
}
