/*
 * Keeps the battle progress in step with its listeners and the store: a level setter stores its
 * value and raises an event, a new record takes row 0 of each upgrade table, and a save stamps the
 * time before the record is serialized. The setters change the level alone, not atkPower, atkSpd
 * or atkNum. Saving sets entries in the store without flushing; PlayerData's batch does that
 * afterwards.
 */
#include "data/player/CounterInfo.h"

#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/config/ConfigHelper.h"
#include "data/player/PlayerDataSeams.h"
#include "engine/platform/LocalClock.h"

void CounterInfo::atkPowerLevel(std::int32_t value) {
    // Stored before the event is raised, so a listener that asks for the level gets the new one.
    // Setting the same value again raises the event too.
    atkPowerLv = value;
    BaseFramework::EventManager::InvokeEvent(EventID::ATKPOWER_CHANGED);
}

void CounterInfo::atkSpeedLevel(std::int32_t value) {
    atkSpdLv = value;
    BaseFramework::EventManager::InvokeEvent(EventID::ATKSPD_CHANGED);
}

void CounterInfo::atkNumLevel(std::int32_t value) {
    atkNumLv = value;
    BaseFramework::EventManager::InvokeEvent(EventID::ATKNUM_CHANGED);
}

// The ladders are the same cached lists the battle module holds, so reading them here needs no
// particular start-up order. A missing table has logged its error; its value then stays zero.
void CounterInfo::InitDefaults() {
    atkPower = BigInt(0);
    if (const AtkPowerBean* row = ConfigHelper::GetConfig<AtkPowerBean>(0)) atkPower = BigInt(row->PowerVal);
    if (const AtkSpdBean* row = ConfigHelper::GetConfig<AtkSpdBean>(0)) atkSpd = row->SpdIntervalTime;
    if (const AtkNumBean* row = ConfigHelper::GetConfig<AtkNumBean>(0)) atkNum = row->NumVal;
}

void CounterInfo::Save() {
    const double ticks = static_cast<double>(engine::LocalClock::NowTicks());
    // The cast drops the fraction: 5.9 s is kept as 5.
    leaveTime = static_cast<std::int64_t>(ticks / static_cast<double>(engine::LocalClock::TICKS_PER_SECOND));
    if (PlayerDataSeams::BuildingProgress) {
        // With no building held, an entry written earlier for this location stays as it was.
        if (auto progress = PlayerDataSeams::BuildingProgress()) {
            engine::KeyValueStore::Default().SetString(BaseFramework::Format("{0}_{1}", GameConfig::PLAYERSTR, locationID),
                                                       *progress);
        }
    }
    // Qualified, since a plain Save() would call this method again; last, so that the stored text
    // carries the new leaveTime.
    PlayerDataInfo::Save();
}

void CounterInfo::DescribeSerial(BaseFramework::Nrbf::SerialClass<CounterInfo>& c) {
    c.Name("CounterInfo")
        .Field("locationID", &CounterInfo::locationID)
        .Field("atkPower", &CounterInfo::atkPower)
        .Field("atkPowerLv", &CounterInfo::atkPowerLv)
        .Field("atkSpd", &CounterInfo::atkSpd)
        .Field("atkSpdLv", &CounterInfo::atkSpdLv)
        .Field("atkNum", &CounterInfo::atkNum)
        .Field("atkNumLv", &CounterInfo::atkNumLv)
        .Field("guideStep", &CounterInfo::guideStep)
        .Field("removedAD", &CounterInfo::removedAD)
        .Field("leaveTime", &CounterInfo::leaveTime)
        .InheritedField("prefsKey", &CounterInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
}
