/*
 * Makes random UUIDs, writes them as text and checks text for that form. IsUuidText accepts
 * whatever UuidText writes, but looks at the shape alone, not at the version or variant digits.
 */
#include "engine/platform/Uuid.h"

#include <random>

namespace engine {

std::array<std::uint8_t, 16> NewUuid() {
    std::random_device source;  // the kernel's random source on this platform
    std::array<std::uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = source();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Fixed bits replace random ones here: 0xFF becomes 0x4F in byte 6 and 0xBF in byte 8, leaving
    // 122 random bits.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    return bytes;
}

std::string UuidText(const std::array<std::uint8_t, 16>& uuid) {
    static const char* DIGITS = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < uuid.size(); ++i) {
        // Hyphens before these bytes land at text positions 8, 13, 18 and 23, where IsUuidText
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += DIGITS[uuid[i] >> 4];
        text += DIGITS[uuid[i] & 0x0F];
    }
    return text;
}

bool IsUuidText(std::string_view text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
