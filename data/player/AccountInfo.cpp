/*
 * Gives a new account its nickname through a replaceable hook, leaving it unchanged when none is
 * set, and generates random numeric nicknames.
 */
#include "data/player/AccountInfo.h"

#include <cstdint>

#include "data/player/PlayerDataSeams.h"
#include "engine/platform/Uuid.h"

void AccountInfo::InitDefaults() {
    if (PlayerDataSeams::NewNickname) nickname = PlayerDataSeams::NewNickname();
}

std::string AccountInfo::GenNickname() {
    const auto uuid = engine::NewUuid();
    std::uint64_t bits = 0;
    // Runs from byte 7 down, so uuid[0] ends up lowest.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | uuid[static_cast<size_t>(i)];
    return std::to_string(static_cast<std::int64_t>(bits));
}
