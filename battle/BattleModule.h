#pragma once
#include <cstdint>
#include <vector>

#include "core/singleton/Singleton.h"
#include "data/config/ConfigBeans.h"
#include "battle/OfflineIncomeReport.h"
#include "numbers/BigInt.h"

namespace GameLogic::Battle {

/// The battle's tables and the delivery of locations. Made at its first access.
class BattleModule final : public BaseFramework::Singleton<BattleModule> {
public:
    const std::vector<AtkSpdBean>* atkSpdBeanList = nullptr;      ///< attack speed ladder
    const std::vector<AtkPowerBean>* atkPowerBeanList = nullptr;  ///< attack power ladder
    const std::vector<AtkNumBean>* atkNumBeanList = nullptr;      ///< catapult count ladder
    const std::vector<MapBean>* mapBeanList = nullptr;            ///< the locations

    /// The tables, then the counters' derived attack values from their levels.
    void OnInit() override;
    /// Delivers the saved location; called once at start by the loading dialog.
    void ResumeFight();
    /// Makes the location's scene current, then its building and its catapults.
    void Deliver(std::int32_t locationID);
    /// Row locationID of the map table; a location beyond the table logs and gives the last row.
    const MapBean& GetMapBeanByLocationID(std::int32_t locationID) const;
    /// The next location within the current map; the last one repeats.
    std::int32_t GetNextLocationID() const;
    /// Delivers the next location, gives the main screen its collection target and starts the
    /// fight unless its building is down.
    void DeliverToNextScene();
    /// Travels to an open map other than the one under attack: its last reached location (else its
    /// first) is delivered as the settlement delivers, with gold and levels kept. False, and
    /// nothing changes, for a locked or absent map, the current one, or while the building is down.
    bool TravelToMap(std::int32_t mapID);
    /// Opens the floating-text layer (BattleSeams::OpenHudDialog).
    static void LoadPlayerTextHud();
    /// Sets the derived attack values of CounterInfo from its levels (no event).
    void RefreshCounterValues() const;

    /// Buys the next attack-power level with gold: true when bought (raises "GOLD_CHANGED", then
    /// "ATKPOWER_CHANGED"); at the top of the ladder or short of gold shows its toast and changes nothing.
    bool AtkPowerLevelUp();
    /// The same for attack speed ("ATKSPD_CHANGED"); the catapults take the new interval at once.
    bool AtkSpeedLevelUp();
    /// The same for the catapult count ("ATKNUM_CHANGED"); the new catapult stands before the effect plays.
    bool AtkNumLevelUp();
    /// Plays "Fx_shengji0{state}" on every standing catapult (1 count, 2 speed, 3 power).
    void PlayLevelupEffect(int state);

    /// The longest time away that is paid: 30 days.
    static constexpr std::int64_t MAX_AWAY_SECONDS = 30 * 24 * 3600;
    /// Pays the gold of the time away since the last save (CounterInfo.leaveTime), only the part
    /// not yet paid in this run and at most MAX_AWAY_SECONDS; a local clock behind the last save
    /// pays nothing. Run by the root object after a resume report.
    void PayOfflineIncome();
    /// What awaySeconds of volleys earn: ((1 / atkSpd) × away) × atkPower × hp; 0 for no time away.
    static BigInt OfflineIncome(float awaySeconds, float atkSpd, const BigInt& atkPower, const BigInt& hp);
    /// The same with its factors, for the screens to show how it was reckoned.
    static OfflineIncomeReport ReckonOfflineIncome(std::int64_t awaySeconds, float atkSpd, const BigInt& atkPower,
                                                   const BigInt& hp);

private:
    friend class BaseFramework::Singleton<BattleModule>;
    BattleModule() = default;
    /// Delivers locationID after the store was emptied: the bar's target, the save, the fight.
    void DeliverAndFight(std::int32_t locationID);
    template <class Bean>
    bool PayForNextLevel(const std::vector<Bean>& ladder, std::int32_t level, const char* what, std::size_t& row);

    std::int64_t _offlinePaidUntil = 0;  // local seconds up to which time away has been paid in this run
    bool _startedWithoutSave = false;  // no save when this run began: its first payment is no absence
};

}  // namespace GameLogic::Battle
