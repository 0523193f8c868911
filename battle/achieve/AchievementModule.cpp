/*
 * Turns the counts kept in the player's records into granted achievements. Each frame event adds
 * up play time and, when a check is due, Check takes one snapshot through Facts, walks the list
 * and grants what holds and is not yet recorded. The battle-state handler and the two Note methods
 * only update records, which the next check reads. The flag _settled decides whether a check
 * announces each grant or sums them up, and Resync clears it.
 */
#include "battle/achieve/AchievementModule.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "battle/BattleModule.h"
#include "battle/BattleSeams.h"
#include "core/app/Global.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/log/Log.h"
#include "core/log/Text.h"
#include "data/language/LocalizationManager.h"
#include "data/player/PlayerData.h"

using BaseFramework::EventCallback;
using BaseFramework::EventManager;
using GameLogic::Battle::BattleModule;

namespace {
constexpr const char* TAG = "Achievements";

void Announce(const std::string& text) {
    if (BattleSeams::AnnounceAchievement) BattleSeams::AnnounceAchievement(text);
}
}  // namespace

void AchievementModule::OnInit() {
    // Built before the reserve below, which takes its size from the list. With no location table
    // yet the list stays empty, and a later call to List fills it.
    List();
    // Room for the texts of an achievement earned in play, so that writing them allocates nothing.
    for (std::string* text : {&_pattern, &_title, &_text, &_gold, &_line}) text->reserve(TEXT_ROOM);
    PlayerData::achievementInfo().earned.reserve(_list.size());
    EventManager::AddEvent(EventID::ON_UPDATE, EventCallback<>(this, &AchievementModule::OnUpdate));
    EventManager::AddEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &AchievementModule::OnBattleState));
    Singleton::OnInit();
}

void AchievementModule::OnDestory() {
    EventManager::RemoveEvent(EventID::ON_UPDATE, EventCallback<>(this, &AchievementModule::OnUpdate));
    EventManager::RemoveEvent<int>(EventID::BATTLE_STATE_UPDATE, EventCallback<int>(this, &AchievementModule::OnBattleState));
}

// With _settled false, OnUpdate no longer waits for the interval, so the quiet check runs at the
// next frame event. The list needs no reset, because List itself notices another table.
void AchievementModule::Resync() {
    _settled = false;
    _sinceCheck = 0;
    _paid = BigInt(0);
}

AchievementFacts AchievementModule::Facts() const {
    const CounterInfo& counter = PlayerData::counterInfo();
    const StatsInfo& stats = PlayerData::statsInfo();
    const AchievementInfo& record = PlayerData::achievementInfo();
    AchievementFacts f;
    // The ladder levels count from 0, so this sum is the number of levels bought, while the two
    // levels below add 1 to match the card. A power level of 9 here reads as 10 and meets a target
    // of 10.
    f.upgrades = counter.atkPowerLevel() + counter.atkSpeedLevel() + counter.atkNumLevel();
    f.powerLevel = counter.atkPowerLevel() + 1;
    f.speedLevel = counter.atkSpeedLevel() + 1;
    f.catapults = counter.atkNum;
    f.buildings = stats.buildingsFlattened;
    f.fragments = stats.fragmentsBroken;
    f.goldEarned = static_cast<double>(stats.goldEarned.Approx());
    f.bombs = record.bombsPressed;
    f.awaySeconds = record.longestAwaySeconds;
    f.highestFelled = record.highestFelled;
    return f;
}

// A rebuild replaces the contents of _list, so do not keep references to its elements across
// calls.
const std::vector<AchievementDef>& AchievementModule::List() {
    const auto* maps = BattleModule::instance()->mapBeanList;
    // Another address or another row count marks a new table. While the table is null, the last
    // list made is returned.
    if (maps && (maps != _builtFrom || maps->size() != _builtSize)) {
        _list = Achievements::Build(*maps);
        _builtFrom = maps;
        _builtSize = maps->size();
    }
    return _list;
}

bool AchievementModule::IsEarned(std::int32_t id) { return PlayerData::achievementInfo().Has(id); }

bool AchievementModule::IsUnlocked(int s) {
    const std::vector<AchievementDef>& list = List();
    return std::any_of(list.begin(), list.end(), [s](const AchievementDef& d) { return d.unlocks == s && IsEarned(d.id); });
}

// Uses the location at the moment of the call: a GoldNum of 500 with rewardTimes 3 gives 1500.
// Without any rows it gives 0.
BigInt AchievementModule::RewardAtCurrentLocation(const AchievementDef& def) const {
    const BattleModule* battle = BattleModule::instance();
    if (!battle->mapBeanList || battle->mapBeanList->empty()) return BigInt(0);
    return Achievements::Reward(def, BigInt(battle->GetMapBeanByLocationID(PlayerData::counterInfo().locationID).GoldNum));
}

int AchievementModule::Check() {
    const auto* maps = BattleModule::instance()->mapBeanList;
    // Leaves before _settled is set, so the quiet check stays pending until there is a table.
    if (!maps) return 0;
    AchievementInfo& record = PlayerData::achievementInfo();
    const bool quiet = !_settled;
    _settled = true;
    if (quiet) {
        // A save from before achievements were kept: being at a location means every one before it
        // fell; more buildings flattened than locations passed means this one fell too (a map's last
        // location repeats until the player travels).
        const std::int32_t at = PlayerData::counterInfo().locationID;
        const StatsInfo& stats = PlayerData::statsInfo();
        // At location 5 this gives 4. It becomes 5 if the current fall was counted or at least 6
        // buildings were flattened. The max below keeps a higher record.
        std::int32_t felled = at - 1;
        if (stats.fallCounted || stats.buildingsFlattened > at) felled = at;
        record.highestFelled = std::max(record.highestFelled, felled);
    }
    // Taken after highestFelled is brought up to date, or the map achievements would miss it. What
    // a grant changes in the records counts from the next check.
    const AchievementFacts facts = Facts();
    int granted = 0;
    BigInt paid(0);
    for (const AchievementDef& def : List()) {
        if (record.Has(def.id) || !Achievements::Holds(def, facts, *maps)) continue;
        // Recorded before the gold is added, so a Check reached again during the grant skips this
        // id instead of paying twice.
        record.earned.push_back(def.id);
        const BigInt reward = RewardAtCurrentLocation(def);
        // Fills _title for both the announcement and WriteEarnedLine, so it must run even when
        // quiet.
        Achievements::TitleTo(def, _title);
        // The announcement before the gold: the gold's own change then sees the achievement earned.
        if (!quiet) {
            LocalizationManager::Instance().GetTo(EARNED_KEY, _pattern);
            const std::string gold = reward.ToUnitFormat();  // a few characters: no allocation
            const std::string_view args[] = {_title, gold};
            BaseFramework::FormatTextTo(_text, _pattern, args);
            Announce(_text);
        }
        if (reward > BigInt(0)) PlayerData::userInfo().AddGold(reward);
        // The local sum serves the summary of this pass, while _paid runs on until Resync.
        paid += reward;
        _paid += reward;
        ++granted;
        WriteEarnedLine(def, reward);
        EventManager::InvokeEvent<int>(EventID::ACHIEVEMENT_EARNED, def.id);
    }
    if (quiet && granted > 0)
        Announce(BaseFramework::Format(LocalizationManager::Instance().Get(SUMMARY_KEY), granted, paid.ToUnitFormat()));
    return granted;
}

void AchievementModule::WriteEarnedLine(const AchievementDef& def, const BigInt& reward) {
    if (!BaseFramework::Log::Enabled(BaseFramework::Log::LogLevel::Info)) return;
    // A 32-bit id takes at most 11 characters with its sign, so the conversion fits. It writes no
    // terminator, hence the length taken from the end pointer.
    char id[16];
    const auto idEnd = std::to_chars(id, id + sizeof id, def.id).ptr;
    reward.ToStringTo(_gold);
    const std::string_view args[] = {std::string_view(id, static_cast<std::size_t>(idEnd - id)), _title, _gold};
    BaseFramework::FormatTextTo(_line, "earned {0} ({1}), paid {2} gold", args);
    BaseFramework::Log::I(TAG, _line);
}

void AchievementModule::NoteBomb() { ++PlayerData::achievementInfo().bombsPressed; }

void AchievementModule::NoteTimeAway(std::int64_t seconds) {
    AchievementInfo& record = PlayerData::achievementInfo();
    // Keeps the longest single absence, not a sum: 1800 after 4000 leaves 4000.
    record.longestAwaySeconds = std::max(record.longestAwaySeconds, seconds);
}

void AchievementModule::OnUpdate() {
    _sinceCheck += Global::deltaTime;
    // An unsettled module checks at once. Otherwise, at 0.016 seconds a frame, the sixteenth frame
    // is the first to reach 0.25.
    if (_settled && _sinceCheck < CHECK_SECONDS) return;
    _sinceCheck = 0;
    Check();
}

void AchievementModule::OnBattleState(int state) {
    if (state != 1) return;
    AchievementInfo& record = PlayerData::achievementInfo();
    // The max keeps the record when an earlier location falls again. The grant itself waits for
    // the next check.
    record.highestFelled = std::max(record.highestFelled, PlayerData::counterInfo().locationID);
}
