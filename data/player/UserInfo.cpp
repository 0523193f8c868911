#include "data/player/UserInfo.h"

#include "core/event/EventID.h"
#include "core/event/EventManager.h"

using BaseFramework::EventManager;

void UserInfo::AddGold(const BigInt& gold) {
    Gold = Gold + gold;
    EventManager::InvokeEvent(EventID::GOLD_CHANGED);
}

bool UserInfo::ConsumeGold(const BigInt& gold) {
    BigInt rest = Gold - gold;
    if (rest < BigInt(0)) return false;
    Gold = std::move(rest);
    EventManager::InvokeEvent(EventID::GOLD_CHANGED);
    return true;
}

bool UserInfo::IsGoldEnough(const BigInt& gold) const { return !(Gold - gold < BigInt(0)); }

void UserInfo::AddCollectedNum() {
    ++CollectedNum;
    EventManager::InvokeEvent(EventID::COLLECTEDNUM_CHANGED);
}

void UserInfo::ClearCollectedNum() {
    CollectedNum = 0;
    EventManager::InvokeEvent(EventID::COLLECTEDNUM_CHANGED);
}

void UserInfo::CheckValue() {
    Gold = CheckedAmount(Gold, "UserInfo.Gold");
    if (CollectedNum < 0) {
        BaseFramework::Log::W("PlayerData", "UserInfo.CollectedNum {0} is below 0; 0 is used", CollectedNum);
        CollectedNum = 0;
    }
}

void UserInfo::DescribeSerial(BaseFramework::Nrbf::SerialClass<UserInfo>& c) {
    c.Name("UserInfo")
        .Field("Gold", &UserInfo::Gold)
        .Field("CollectedNum", &UserInfo::CollectedNum)
        .InheritedField("prefsKey", &UserInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
}
