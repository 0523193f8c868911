#include "data/player/AccountInfo.h"

#include "data/player/PlayerDataSeams.h"

void AccountInfo::InitDefaults() {
    if (PlayerDataSeams::NewNickname) nickname = PlayerDataSeams::NewNickname();
}
