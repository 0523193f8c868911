#include "battle/stats/StatsModule.h"

#include <algorithm>
#include <cmath>

#include "core/app/Global.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/PlayerData.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;

void StatsModule::OnInit() {
    EventManager::AddEvent(EventID::ON_UPDATE, EventCallback<>(this, &StatsModule::OnUpdate));
    EventManager::AddEvent(EventID::GOLD_CHANGED, EventCallback<>(this, &StatsModule::OnGoldChanged));
    EventManager::AddEvent(EventID::COLLECTEDNUM_CHANGED, EventCallback<>(this, &StatsModule::OnCollectedChanged));
    EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &StatsModule::OnBattleState));
    // Takes the current values as the baseline, so gold already owned isn't counted as earned at
    // the first event.
    Resync();
    Singleton::OnInit();
}

void StatsModule::OnDestory() {
    EventManager::RemoveEvent(EventID::ON_UPDATE, EventCallback<>(this, &StatsModule::OnUpdate));
    EventManager::RemoveEvent(EventID::GOLD_CHANGED, EventCallback<>(this, &StatsModule::OnGoldChanged));
    EventManager::RemoveEvent(EventID::COLLECTEDNUM_CHANGED, EventCallback<>(this, &StatsModule::OnCollectedChanged));
    EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &StatsModule::OnBattleState));
}

void StatsModule::Resync() {
    _lastGold = PlayerData::userInfo().Gold;
    _lastCollected = PlayerData::userInfo().CollectedNum;
    _unrated = BigInt("0");
    // _oldest can stay where it is, because entries are found by counting on from it. The clock
    // also runs on.
    _count = 0;
    _windowSum = BigInt("0");
}

void StatsModule::Tick(double seconds) {
    if (!(seconds > 0)) return;
    PlayerData::statsInfo().playSeconds += seconds;
    _clock += seconds;
    // An entry leaves as a whole by its first stamp: one stamped 10 goes once the clock reaches
    // 70.
    while (_count > 0 && _ring[_oldest].stamp <= _clock - WINDOW_SECONDS) {
        _windowSum = _windowSum - _ring[_oldest].gold;
        _oldest = (_oldest + 1) % RING;
        --_count;
    }
}

void StatsModule::OnUpdate() { Tick(Global::deltaTime); }

// The gold event carries no amount: the difference from the last one seen is the change, and
// only a rise is gold earned (spending lowers it).
// Called at every landing fragment: the sums are added to in place and the gain is worked out
// in a value kept between calls, so that a steady battle's gold costs no new digit texts.
void StatsModule::OnGoldChanged() {
    const BigInt& gold = PlayerData::userInfo().Gold;
    _gain = gold;
    _gain -= _lastGold;
    _lastGold = gold;
    if (!(_gain > BigInt(0))) return;
    StatsInfo& stats = PlayerData::statsInfo();
    stats.goldEarned += _gain;
    BigInt& rated = _gain;
    if (_unrated > BigInt(0)) {
        const BigInt taken = _unrated < rated ? _unrated : rated;
        _unrated -= taken;
        rated -= taken;
    }
    if (!(rated > BigInt(0))) return;
    Gain* newest = _count > 0 ? &_ring[(_oldest + _count - 1) % RING] : nullptr;
    if (newest && std::floor(newest->stamp) == std::floor(_clock)) {
        newest->gold += rated;
    } else {
        if (_count == RING) {  // not reached with a minute's window; the oldest gives way
            _windowSum -= _ring[_oldest].gold;
            _oldest = (_oldest + 1) % RING;
            --_count;
        }
        Gain& slot = _ring[(_oldest + _count) % RING];
        slot.stamp = _clock;
        slot.gold = rated;
        ++_count;
    }
    _windowSum += rated;
    if (_windowSum > stats.bestGoldPerMinute) stats.bestGoldPerMinute = _windowSum;
}

void StatsModule::OnCollectedChanged() {
    const std::int32_t now = PlayerData::userInfo().CollectedNum;
    if (now > _lastCollected) PlayerData::statsInfo().fragmentsBroken += now - _lastCollected;
    _lastCollected = now;
}

// A fight starting (0) opens a new building's count; its fall (1) counts once, also when a
// restored building announces it again.
void StatsModule::OnBattleState(int state) {
    StatsInfo& stats = PlayerData::statsInfo();
    // The flag is kept in StatsInfo with the count, not in this module, so a repeated fall is
    // checked against the same record.
    if (state == 0) {
        stats.fallCounted = false;
    } else if (state == 1 && !stats.fallCounted) {
        ++stats.buildingsFlattened;
        stats.fallCounted = true;
    }
}

void StatsModule::ExcludeFromRate(const BigInt& gold) {
    // Call this before the gold is paid, as the gold event is what takes the amount off again.
    if (gold > BigInt(0)) _unrated = _unrated + gold;
}
