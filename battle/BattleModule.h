#pragma once
#include <cstdint>
#include <vector>

#include "core/singleton/Singleton.h"
#include "data/config/ConfigBeans.h"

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
    /// Delivers the next location and starts its fight unless its building is down.
    void DeliverToNextScene();
    /// Opens the floating-text layer (BattleSeams::OpenHudDialog).
    static void LoadPlayerTextHud();
    /// Sets the derived attack values of CounterInfo from its levels (no event).
    void RefreshCounterValues() const;

private:
    friend class BaseFramework::Singleton<BattleModule>;
    BattleModule() = default;
};

}  // namespace GameLogic::Battle
