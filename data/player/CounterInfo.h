#pragma once
#include <cstdint>

#include "data/player/PlayerDataInfo.h"
#include "data/serialize/BigIntSerial.h"
#include "numbers/BigInt.h"

/// Battle progress: the location, the three upgrade levels and their derived attack values, the
/// tutorial step, the remove-ads flag and the time of the last save.
class CounterInfo final : public PlayerDataInfoOf<CounterInfo> {
public:
    std::int32_t locationID = 0;  ///< current location (row of the location table)
    BigInt atkPower;              ///< attack power of one bomb
    float atkSpd = 0;             ///< seconds between volleys
    std::int32_t atkNum = 0;      ///< number of catapults
    std::int32_t guideStep = 0;   ///< tutorial progress
    bool removedAD = false;       ///< the remove-ads button was pressed
    std::int64_t leaveTime = 0;   ///< whole local seconds since the first day of year 1 at the last Save; 0: never

    /// Attack-power level; setting it raises "ATKPOWER_CHANGED".
    std::int32_t atkPowerLevel() const { return atkPowerLv; }
    void atkPowerLevel(std::int32_t value);
    /// Attack-speed level; setting it raises "ATKSPD_CHANGED".
    std::int32_t atkSpeedLevel() const { return atkSpdLv; }
    void atkSpeedLevel(std::int32_t value);
    /// Catapult-count level; setting it raises "ATKNUM_CHANGED".
    std::int32_t atkNumLevel() const { return atkNumLv; }
    void atkNumLevel(std::int32_t value);

    /// Whole seconds of the local clock since the first day of year 1, as leaveTime counts them.
    static std::int64_t LocalSeconds();
    /// leaveTime of the first day of 2000: an earlier one (other than 0) is no save of this game.
    static constexpr std::int64_t YEAR_2000_SECONDS = 63'082'281'600;

    /// Holds a loaded record to sound values, each change logged: levels to their ladders (those
    /// tables already loaded), the location to its table, counts not below 0, and a leave time
    /// before 2000 as never saved (one ahead of the clock is paid nothing for).
    void CheckValue() override;

    /// Stamps leaveTime, writes the building progress entry under the key the building module
    /// gives it (PlayerDataSeams::BuildingProgress), then the record itself (not flushed). Hides PlayerDataInfo::Save, which a new record uses.
    void Save();

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<CounterInfo>& c);

protected:
    /// Row 0 of each ladder.
    void InitDefaults() override;

private:
    std::int32_t atkPowerLv = 0;
    std::int32_t atkSpdLv = 0;
    std::int32_t atkNumLv = 0;
};
