#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/achieve/Achievements.h"
#include "core/singleton/Singleton.h"
#include "numbers/BigInt.h"

/// Grants the achievements (AchievementInfo) as their conditions come to hold: each once, paying
/// its reward through the wallet, announcing it (BattleSeams::AnnounceAchievement) and raising
/// "ACHIEVEMENT_EARNED" with its id. The first check after the start is quiet: what a save already
/// holds is granted with one summary instead of a toast each. Made when the battle module is.
class AchievementModule final : public BaseFramework::Singleton<AchievementModule> {
public:
    /// Seconds of play between two checks.
    static constexpr float CHECK_SECONDS = 0.25f;
    /// Language keys of the announcements: one earned ("{0}" its name, "{1}" the gold), and the
    /// summary of those granted at the start ("{0}" how many, "{1}" the gold).
    static constexpr int EARNED_KEY = 283, SUMMARY_KEY = 282;

    /// Builds the list from the location table and listens to the game's events.
    void OnInit() override;
    /// Stops listening.
    void OnDestory();
    /// The next check is quiet again (records loaded afresh, a new game).
    void Resync();

    /// The achievements, in the order the page shows them (made again when the location table
    /// was loaded anew, as a session with other content does).
    const std::vector<AchievementDef>& List();
    /// The counts as the records hold them now.
    AchievementFacts Facts() const;
    /// Grants what holds and is not yet earned; how many were granted.
    int Check();
    /// Whether the achievement id is earned.
    static bool IsEarned(std::int32_t id);
    /// Whether the automation switch s (AutomationInfo::Switch) has been unlocked.
    bool IsUnlocked(int s);
    /// The gold def pays at the current location.
    BigInt RewardAtCurrentLocation(const AchievementDef& def) const;

    /// The gold the achievements have paid since the start (or the last Resync), to tell it apart
    /// from what the battle pays.
    const BigInt& Paid() const { return _paid; }

    /// The bomb was set off.
    void NoteBomb();
    /// Time away of `seconds` was paid for.
    void NoteTimeAway(std::int64_t seconds);

    void OnUpdate();                ///< "ON_UPDATE": a check every CHECK_SECONDS
    void OnBattleState(int state);  ///< "BATTLE_STATE_UPDATE": 1 is the location's building down

private:
    friend class BaseFramework::Singleton<AchievementModule>;
    AchievementModule() = default;

    // Logs the grant of def with its reward.
    void WriteEarnedLine(const AchievementDef& def, const BigInt& reward);

    // Bytes kept for each text of a grant.
    static constexpr std::size_t TEXT_ROOM = 256;

    std::vector<AchievementDef> _list;
    std::string _pattern, _title, _text, _gold, _line;  // a grant's texts, their room kept
    const std::vector<MapBean>* _builtFrom = nullptr;  // the table the list was made from
    std::size_t _builtSize = 0;
    bool _settled = false;  // the quiet first check is done
    BigInt _paid = BigInt(0);
    float _sinceCheck = 0;
};
