#include "data/player/CounterInfo.h"

#include <limits>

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

std::int64_t CounterInfo::LocalSeconds() {
    const double ticks = static_cast<double>(engine::LocalClock::NowTicks());
    return static_cast<std::int64_t>(ticks / static_cast<double>(engine::LocalClock::TICKS_PER_SECOND));
}

namespace {

// A field held to [low, high], logged when it was outside.
template <class T>
void Hold(T& field, T low, T high, const char* name) {
    if (field >= low && field <= high) return;
    const T held = field < low ? low : high;
    BaseFramework::Log::W("PlayerData", "CounterInfo.{0} {1} lies outside {2}..{3}; {4} is used", name, field, low, high, held);
    field = held;
}

// The last row of a loaded table, or the largest int when it is not loaded: a record loads
// without the tables (an import checks its records without the game's content). In the game the
// battle module and the boot check have read the tables before the counters are first read.
template <class Bean>
std::int32_t LastRow() {
    const std::vector<Bean>* rows = ConfigHelper::Loaded<Bean>();
    return !rows || rows->empty() ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(rows->size() - 1);
}

}  // namespace

// A level past its ladder used to reach the price and value tables as it stood (an INT_MAX level
// overflowed the next level's number), and a leave time of 1 paid for two thousand years away.
void CounterInfo::CheckValue() {
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    Hold(atkPowerLv, 0, LastRow<AtkPowerBean>(), "atkPowerLv");
    Hold(atkSpdLv, 0, LastRow<AtkSpdBean>(), "atkSpdLv");
    Hold(atkNumLv, 0, LastRow<AtkNumBean>(), "atkNumLv");
    Hold(locationID, 0, LastRow<MapBean>(), "locationID");
    Hold(guideStep, 0, top, "guideStep");
    // A leave time ahead of the clock is kept: the offline payment pays nothing for it and says
    // why, and the next save stamps the clock's time.
    if (leaveTime != 0 && leaveTime < YEAR_2000_SECONDS) {
        BaseFramework::Log::W("PlayerData", "CounterInfo.leaveTime {0} is before 2000; no time away is paid", leaveTime);
        leaveTime = 0;
    }
}

void CounterInfo::Save() {
    leaveTime = LocalSeconds();
    if (PlayerDataSeams::BuildingProgress) {
        // The key is the building's own (its scene's), so that its restore finds it even when
        // several locations share a scene.
        // Written at every autosave: the entry's texts stay for the next one.
        thread_local PlayerDataSeams::ProgressEntry progress;
        if (PlayerDataSeams::BuildingProgress(progress))
            engine::KeyValueStore::Default().SetString(progress.key, progress.text);
    }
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
