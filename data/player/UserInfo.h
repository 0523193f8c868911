#pragma once
#include <cstdint>

#include "data/player/PlayerDataInfo.h"
#include "data/serialize/BigIntSerial.h"
#include "numbers/BigInt.h"

/// The wallet: gold and the fragments collected toward the bomb gauge. Every operation raises its
/// event; none saves.
class UserInfo final : public PlayerDataInfoOf<UserInfo> {
public:
    BigInt Gold = BigInt("0");      ///< gold owned
    std::int32_t CollectedNum = 0;  ///< fragments fallen since the gauge was last emptied

    /// Gold + gold (which may be negative); raises "GOLD_CHANGED".
    void AddGold(const BigInt& gold);
    /// Pays gold if the wallet holds it: raises "GOLD_CHANGED" and returns true; otherwise
    /// changes nothing and returns false.
    bool ConsumeGold(const BigInt& gold);
    /// Whether Gold − gold is not below 0.
    bool IsGoldEnough(const BigInt& gold) const;
    /// CollectedNum + 1; raises "COLLECTEDNUM_CHANGED".
    void AddCollectedNum();
    /// CollectedNum = 0; raises "COLLECTEDNUM_CHANGED".
    void ClearCollectedNum();

    /// Gold that is not a sound amount reads as the gold of the newest whole backup of the store's
    /// folder (0 when there is none, or it is not sound either), a negative count as 0 (each logged).
    void CheckValue() override;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<UserInfo>& c);

private:
    static BigInt BackupGold();
};
