/*
 * Keeps the player's gold and collected count, and tells listeners of a change only after the new
 * value is in place, so a handler reads the current amount. CheckValue mends values that cannot
 * stand, turning to the backups through BackupGold when the gold itself is damaged.
 */
#include "data/player/UserInfo.h"

#include <filesystem>

#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "data/player/SaveBackups.h"

using BaseFramework::EventManager;

void UserInfo::AddGold(const BigInt& gold) {
    Gold += gold;  // in place: paid at every landing fragment
    EventManager::InvokeEvent(EventID::GOLD_CHANGED);
}

bool UserInfo::ConsumeGold(const BigInt& gold) {
    // Subtracted once, then tested and moved into place: with 100 gold, paying 100 leaves 0 and
    // succeeds, paying 101 changes nothing.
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

// A negative amount is held to 0 like any count; gold that is no number at all is damage, and the
// last backup knows what the player had a few minutes before.
void UserInfo::CheckValue() {
    // The backups are read only in the last case of the condition: a readable -50 takes "0"
    // without touching the disk.
    if (!IsSoundAmount(Gold))
        Gold = CheckedAmount(Gold, "UserInfo.Gold", Gold.value && Gold.isNegative && !Gold.isNull ? BigInt("0") : BackupGold());
    if (CollectedNum < 0) {
        BaseFramework::Log::W("PlayerData", "UserInfo.CollectedNum {0} is below 0; 0 is used", CollectedNum);
        CollectedNum = 0;
    }
}

BigInt UserInfo::BackupGold() {
    const std::filesystem::path& file = engine::KeyValueStore::Default().GetFile();
    // Without a file the parent path would be empty, and "backups" would be sought in the working
    // directory.
    if (file.empty()) return BigInt("0");
    const std::optional<SaveBackups::Whole> whole = SaveBackups(file.parent_path()).NewestWhole();
    if (!whole) return BigInt("0");
    const auto it = whole->entries.find(Key());
    const std::string* text = it == whole->entries.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (!text || text->empty()) return BigInt("0");
    try {
        const UserInfo backup = BaseFramework::SerializeUtil::Deserialize<UserInfo>(*text);
        // Only the newest whole backup is consulted: if its gold is unsound or the record throws,
        // the result is 0 and no older one is tried.
        if (IsSoundAmount(backup.Gold)) return backup.Gold;
    } catch (const std::exception&) {
    }
    return BigInt("0");
}

void UserInfo::DescribeSerial(BaseFramework::Nrbf::SerialClass<UserInfo>& c) {
    c.Name("UserInfo")
        .Field("Gold", &UserInfo::Gold)
        .Field("CollectedNum", &UserInfo::CollectedNum)
        .InheritedField("prefsKey", &UserInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
}
