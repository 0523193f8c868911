#pragma once

#include "core/singleton/Singleton.h"

/// The auto-buy of the upgrade ladders: each frame, every ladder whose switch the player turned on
/// (AutomationInfo) and whose achievement unlocked it buys its next level when the gold covers the
/// price, through the battle module's own level-up, one level a ladder a frame, while a location
/// is being fought. Nothing is bought for a switch that is off. Made when the battle module is.
class AutomationModule final : public BaseFramework::Singleton<AutomationModule> {
public:
    /// Listens to the frame tick.
    void OnInit() override;
    /// Stops listening.
    void OnDestory();
    /// Buys what the switches ask and the gold covers (nothing before a location is delivered); how
    /// many levels were bought.
    int Run();
    /// Whether switch s (AutomationInfo::Switch) both is unlocked and is on.
    static bool IsActive(int s);
    void OnUpdate();  ///< "ON_UPDATE": Run

private:
    friend class BaseFramework::Singleton<AutomationModule>;
    AutomationModule() = default;
};
