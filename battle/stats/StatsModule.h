#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/singleton/Singleton.h"
#include "numbers/BigInt.h"

/// Counts the player's statistics (StatsInfo) from the game's events: the frame tick adds play
/// time, a rise of the gold adds to the gold earned, a rise of the collected count is a broken
/// fragment, a fall of the building is one flattened. The best gold per minute is the most gold
/// earned within any 60 s of play; gold paid for time away counts as earned but not in it.
/// Made when the battle module is; lives for the run.
class StatsModule final : public BaseFramework::Singleton<StatsModule> {
public:
    /// Seconds of play the gold-per-minute window spans.
    static constexpr double WINDOW_SECONDS = 60;

    /// Listens to the events and takes the gold and the collected count as they are now.
    void OnInit() override;
    /// Stops listening.
    void OnDestory();
    /// Takes the gold and the collected count as they are now, without counting them (a wallet
    /// or records replaced by hand, a new game).
    void Resync();

    /// Adds seconds of play; the window lets go of what is older than WINDOW_SECONDS.
    void Tick(double seconds);
    void OnUpdate();          ///< "ON_UPDATE": Tick by the frame's delta time
    void OnGoldChanged();     ///< "GOLD_CHANGED"
    void OnCollectedChanged();  ///< "COLLECTEDNUM_CHANGED"
    void OnBattleState(int state);  ///< "BATTLE_STATE_UPDATE": 1 is a building down (counted once)
    /// Gold about to be paid for time away: earned, but not within the minute's window.
    void ExcludeFromRate(const BigInt& gold);
    /// Gold earned within the last WINDOW_SECONDS of play.
    const BigInt& WindowGold() const { return _windowSum; }

private:
    friend class BaseFramework::Singleton<StatsModule>;
    StatsModule() = default;

    BigInt _lastGold = BigInt("0");
    BigInt _gain;  ///< the last gold change, kept for its text's memory
    std::int32_t _lastCollected = 0;
    BigInt _unrated = BigInt("0");
    double _clock = 0;  // play seconds since the module was made
    // The window's gains, oldest first, in a ring that never grows: gains within one whole second
    // of play share an entry (stamped with the first), so a minute holds at most 61.
    struct Gain {
        double stamp = 0;
        BigInt gold = BigInt("0");
    };
    static constexpr std::size_t RING = 64;
    std::array<Gain, RING> _ring;
    std::size_t _oldest = 0, _count = 0;
    BigInt _windowSum = BigInt("0");
};
