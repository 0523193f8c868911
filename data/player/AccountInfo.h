#pragma once
#include <string>

#include "data/player/PlayerDataInfo.h"

/// The player's account: a generated numeric nickname. Saved on creation only.
class AccountInfo final : public PlayerDataInfoOf<AccountInfo> {
public:
    std::string nickname;

    static void DescribeSerial(BaseFramework::Nrbf::SerialClass<AccountInfo>& c) {
        c.Name("AccountInfo")
            .Field("nickname", &AccountInfo::nickname)
            .InheritedField("prefsKey", &AccountInfo::prefsKey, {"PlayerDataInfo`1", "PlayerDataInfo"});
    }

protected:
    /// A new account takes a generated nickname.
    void InitDefaults() override;
};
