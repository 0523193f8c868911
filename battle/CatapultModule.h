#pragma once
#include <cstdint>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/scene/Ref.h"

class CatapultGo;

/// The catapults of the location, the volley cadence and the reaction to the battle state.
class CatapultModule final : public BaseFramework::Singleton<CatapultModule> {
public:
    std::vector<engine::Ref<CatapultGo>> catapults;  ///< standing, in slot order
    float atkSpd = 0;                ///< seconds between volleys
    float lastShotTime = 0;          ///< game time of the last cadence volley
    float shotOffset = 0;            ///< stagger between consecutive catapults of a volley
    std::int32_t atkNum = 0;         ///< catapult count
    std::int32_t battleState = -1;   ///< −1 none yet, 0 fighting, 1 building down

    /// Subscribes to the battle state and the speed and count changes.
    void OnInit() override;
    /// Sends the standing catapults back and puts up CounterInfo.atkNum new ones.
    void LoadCatapult();
    /// Adds catapults up to CounterInfo.atkNum (none removed) and places them all.
    void UpdateCatapultNum();
    /// A catapult from its pool, active; childIndex has no effect.
    CatapultGo* GenCatapultGo(int childIndex);
    void InitCatapultState(CatapultGo* cata);
    /// Places catapult i in slot i of formation root atkNum − 1, turned −90° about the vertical.
    void ResetCatapultPos();
    void ATKSPD_Changed();
    void ATKNUM_Changed();
    /// 1: stops the cadence (and schedules the settlement once, on leaving the fight); 0: one
    /// volley at once, then the cadence.
    void OnBattleStateUpdate(int state);
    /// The cadence: a volley once more than atkSpd seconds of game time have passed.
    void OnUpdate();
    /// Every catapult i shoots at shotOffset × i.
    void Volley();
    void Dispose() override;

    /// atkSpd / (2 × atkNum + 1), the divisor an integer.
    static float ShotOffset(float atkSpd, std::int32_t atkNum) {
        return atkSpd / static_cast<float>(2 * atkNum + 1);
    }

private:
    friend class BaseFramework::Singleton<CatapultModule>;
    CatapultModule() = default;
    void AddCatapult(int index);
};
