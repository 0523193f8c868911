#pragma once
#include <string>

#include "data/player/PlayerDataInfo.h"

/// The player's account: a generated numeric nickname. Saved on creation only.
class AccountInfo final : public PlayerDataInfoOf<AccountInfo> {
public:
    std::string nickname;

    /// A random numeric nickname: the first 8 bytes of a new UUID as a little-endian signed
    /// 64-bit integer, in decimal (it may be negative).
    static std::string GenNickname();

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AccountInfo>& c) {
        c.Name("AccountInfo")
            .Field("nickname", &AccountInfo::nickname)
            .InheritedField("prefsKey", &AccountInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

protected:
    /// A new account takes a generated nickname.
    void InitDefaults() override;
};
