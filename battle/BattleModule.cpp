#include "battle/BattleModule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/BattleSeams.h"
#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/CatapultGo.h"
#include "battle/CatapultModule.h"
#include "battle/EffectModule.h"
#include "battle/SceneManager.h"
#include "battle/TableRow.h"
#include "battle/achieve/AchievementModule.h"
#include "battle/achieve/AutomationModule.h"
#include "battle/stats/StatsModule.h"
#include "battle/travel/TravelModule.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/log/Log.h"
#include "data/config/ConfigHelper.h"
#include "data/language/LocalizationManager.h"
#include "data/player/CounterInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/UserInfo.h"
#include "engine/platform/LocalClock.h"
#include "engine/store/KeyValueStore.h"

namespace GameLogic::Battle {

void BattleModule::OnInit() {
    atkSpdBeanList = &ConfigHelper::GetConfig<AtkSpdBean>();
    atkPowerBeanList = &ConfigHelper::GetConfig<AtkPowerBean>();
    atkNumBeanList = &ConfigHelper::GetConfig<AtkNumBean>();
    mapBeanList = &ConfigHelper::GetConfig<MapBean>();
    RefreshCounterValues();
    _startedWithoutSave = CounterInfo::instance().leaveTime == 0;
    LoadPlayerTextHud();
    StatsModule::instance();  // counts from here on
    TravelModule::instance();
    AchievementModule::instance();
    AutomationModule::instance();
    Singleton<BattleModule>::OnInit();
}

void BattleModule::RefreshCounterValues() const {
    CounterInfo& counter = CounterInfo::instance();
    counter.atkPower = BigInt((*atkPowerBeanList)[TableRow::Of(counter.atkPowerLevel(), atkPowerBeanList->size(), "atkPowerLv")].PowerVal);
    counter.atkSpd = (*atkSpdBeanList)[TableRow::Of(counter.atkSpeedLevel(), atkSpdBeanList->size(), "atkSpdLv")].SpdIntervalTime;
    counter.atkNum = (*atkNumBeanList)[TableRow::Of(counter.atkNumLevel(), atkNumBeanList->size(), "atkNumLv")].NumVal;
}

void BattleModule::ResumeFight() { Deliver(CounterInfo::instance().locationID); }

void BattleModule::Deliver(std::int32_t locationID) {
    const MapBean& mapBean = GetMapBeanByLocationID(locationID);
    SceneManager::SetLocationScene(SceneManager::LoadScene(mapBean));
    BuildingModule::instance()->LoadSceneBuildData();
    CatapultModule::instance()->LoadCatapult();
    TravelModule::instance()->Reached(mapBean);
}

const MapBean& BattleModule::GetMapBeanByLocationID(std::int32_t locationID) const {
    return (*mapBeanList)[TableRow::Of(locationID, mapBeanList->size(), "locationID")];
}

std::int32_t BattleModule::GetNextLocationID() const {
    const SceneData& current = *SceneManager::locationSceneData;
    const std::int32_t next = current.locationID + 1;
    if (next > static_cast<std::int32_t>(mapBeanList->size()) - 1) return current.locationID;
    const MapBean& row = (*mapBeanList)[static_cast<std::size_t>(next)];
    return row.MapID == current.mapID ? row.ID : current.locationID;
}

void BattleModule::DeliverToNextScene() { DeliverAndFight(GetNextLocationID()); }

// After the delivery: the bar on the main screen fills against the new location's own target;
// the store has just been emptied (by the settlement or travel), so until the next save only
// memory would hold the reward and the new location. Saving here, after the delivery, writes the
// new location's fresh building rather than the one left. Then the fight starts unless the
// building is already down.
void BattleModule::DeliverAndFight(std::int32_t locationID) {
    Deliver(locationID);
    if (BattleSeams::SetTaskNum) BattleSeams::SetTaskNum(GetMapBeanByLocationID(locationID).CollectNum);
    PlayerData::SaveAllNow();
    BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    if (building && !building->CheckIFOver())
        BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
}

// The same road as the settlement's: the store is emptied first, so the building left starts
// whole when the player comes back, as a settled one does; the records are written after the
// delivery, so the save holds the new location's fresh building and not the one left.
bool BattleModule::TravelToMap(std::int32_t mapID) {
    const std::int32_t target = TravelModule::instance()->Destination(mapID);
    if (target < 0) {
        BaseFramework::Log::W("Travel", "map {0} cannot be travelled to (locked, absent or under attack)", mapID);
        return false;
    }
    if (CatapultModule::instance()->battleState == 1) {
        BaseFramework::Log::W("Travel", "the building is down: its reward comes before travel to map {0}", mapID);
        return false;
    }
    engine::KeyValueStore::Default().DeleteAll();
    DeliverAndFight(target);
    return true;
}

void BattleModule::LoadPlayerTextHud() {
    if (BattleSeams::OpenHudDialog) BattleSeams::OpenHudDialog();
}

namespace {
constexpr int MSG_TOP_LEVEL = 2;
constexpr int MSG_NOT_ENOUGH_GOLD = 12;

void ShowToast(int key) {
    if (BattleSeams::ShowToast) BattleSeams::ShowToast(LocalizationManager::Instance().Get(key));
}
}  // namespace

// A saved level outside its ladder reads as the nearest row (TableRow), as the derived values do,
// so a level beyond the top is at the top and a negative one buys row 1.
template <class Bean>
bool BattleModule::PayForNextLevel(const std::vector<Bean>& ladder, std::int32_t level, const char* what, std::size_t& row) {
    row = TableRow::Of(level, ladder.size(), what);
    if (row + 1 >= ladder.size()) {
        ShowToast(MSG_TOP_LEVEL);
        return false;
    }
    if (!UserInfo::instance().ConsumeGold(BigInt(ladder[row].Price))) {
        ShowToast(MSG_NOT_ENOUGH_GOLD);
        return false;
    }
    return true;
}

bool BattleModule::AtkPowerLevelUp() {
    CounterInfo& counter = CounterInfo::instance();
    std::size_t row = 0;
    if (!PayForNextLevel(*atkPowerBeanList, counter.atkPowerLevel(), "atkPowerLv", row)) return false;
    counter.atkPower = BigInt((*atkPowerBeanList)[row + 1].PowerVal);
    counter.atkPowerLevel(static_cast<std::int32_t>(row + 1));
    PlayLevelupEffect(3);
    return true;
}

bool BattleModule::AtkSpeedLevelUp() {
    CounterInfo& counter = CounterInfo::instance();
    std::size_t row = 0;
    if (!PayForNextLevel(*atkSpdBeanList, counter.atkSpeedLevel(), "atkSpdLv", row)) return false;
    counter.atkSpd = (*atkSpdBeanList)[row + 1].SpdIntervalTime;
    counter.atkSpeedLevel(static_cast<std::int32_t>(row + 1));
    PlayLevelupEffect(2);
    return true;
}

bool BattleModule::AtkNumLevelUp() {
    CounterInfo& counter = CounterInfo::instance();
    std::size_t row = 0;
    if (!PayForNextLevel(*atkNumBeanList, counter.atkNumLevel(), "atkNumLv", row)) return false;
    counter.atkNum = (*atkNumBeanList)[row + 1].NumVal;
    counter.atkNumLevel(static_cast<std::int32_t>(row + 1));
    CatapultModule::instance()->UpdateCatapultNum();
    PlayLevelupEffect(1);
    return true;
}

void BattleModule::PlayLevelupEffect(int state) {
    const std::string name = BaseFramework::Format("Fx_shengji0{0}", state);
    for (const auto& ref : CatapultModule::instance()->catapults)
        if (CatapultGo* cata = ref.Get()) EffectModule::instance()->PlayEffect(name, cata->GetTransform(), true, engine::Vec3::Zero());
}

// Time away is paid, up to MAX_AWAY_SECONDS, from the later of the last save and what this run has already paid, so two
// resume reports between saves pay each second once. A clock behind the last save (set back by
// hand or by a time-zone change) would give a negative amount: nothing is paid then, and the
// gold never goes down for it.
void BattleModule::PayOfflineIncome() {
    CounterInfo& counter = CounterInfo::instance();
    if (counter.leaveTime == 0) return;
    const std::int64_t now = CounterInfo::LocalSeconds();
    if (now < counter.leaveTime) {
        BaseFramework::Log::W("OfflineIncome", "the local clock ({0} s) is behind the last save ({1} s); nothing is paid", now,
                              counter.leaveTime);
        return;
    }
    const std::int64_t from = std::max(counter.leaveTime, _offlinePaidUntil);
    if (now <= from) return;
    const BigInt hp(GetMapBeanByLocationID(counter.locationID).HP);
    // A long absence is paid as the longest one that counts, so a clock set years ahead cannot
    // pay for those years.
    const std::int64_t away = std::min(now - from, MAX_AWAY_SECONDS);
    if (away < now - from)
        BaseFramework::Log::I("OfflineIncome", "{0} s away count as {1} s, the longest time away paid", now - from, away);
    OfflineIncomeReport report = ReckonOfflineIncome(away, counter.atkSpd, counter.atkPower, hp);
    // A run that started without a save has saved since (at start, on pause): its first payment is
    // for the seconds of this very run, not for time away.
    report.newGame = _startedWithoutSave && _offlinePaidUntil == 0;
    _offlinePaidUntil = now;
    AchievementModule::instance()->NoteTimeAway(now - from);
    if (!(report.gold > BigInt(0))) return;
    StatsModule::instance()->ExcludeFromRate(report.gold);
    UserInfo::instance().AddGold(report.gold);
    BaseFramework::Log::I("OfflineIncome", "paid {0} gold for {1} s away: {2} volleys x {3} attack power = {4} whole damage x {5} gold per damage",
                          report.gold.ToString(), report.awaySeconds, OfflineIncomeReport::VolleysText(report.volleys),
                          report.atkPower.ToString(), report.damage.ToString(), report.hp.ToString());
    if (BattleSeams::ShowOfflineIncome) BattleSeams::ShowOfflineIncome(report);
}

namespace {
// (1 / atkSpd) × away in float arithmetic, the reciprocal first; nothing for no time away, or
// for a zero or broken interval from the tables (no finite count of volleys).
std::optional<float> VolleysAway(float awaySeconds, float atkSpd) {
    if (!(awaySeconds > 0)) return std::nullopt;
    const float volleys = (1.0f / atkSpd) * awaySeconds;
    if (!std::isfinite(volleys * 1000000.0f)) {
        BaseFramework::Log::E("OfflineIncome", "no income for an attack interval of {0} s over {1} s", atkSpd, awaySeconds);
        return std::nullopt;
    }
    return volleys;
}
}  // namespace

BigInt BattleModule::OfflineIncome(float awaySeconds, float atkSpd, const BigInt& atkPower, const BigInt& hp) {
    const std::optional<float> volleys = VolleysAway(awaySeconds, atkSpd);
    return volleys ? (atkPower * *volleys) * hp : BigInt(0);
}

OfflineIncomeReport BattleModule::ReckonOfflineIncome(std::int64_t awaySeconds, float atkSpd, const BigInt& atkPower,
                                                      const BigInt& hp) {
    OfflineIncomeReport report;
    report.awaySeconds = awaySeconds;
    report.atkPower = atkPower;
    report.hp = hp;
    if (const std::optional<float> volleys = VolleysAway(static_cast<float>(awaySeconds), atkSpd)) {
        report.volleys = *volleys;
        report.damage = atkPower * *volleys;
        report.gold = report.damage * hp;
    }
    return report;
}

}  // namespace GameLogic::Battle
