#pragma once
#include <cstdint>

namespace BaseFramework {

/// A date-time as the platform serializes it: ticks of 100 ns since the first day of year 1,
/// and a kind (unspecified, UTC, local); both survive a round trip unchanged.
struct SerialDateTime {
    enum class Kind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

    static constexpr std::int64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFF;

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    bool operator==(const SerialDateTime&) const = default;

    /// The 64-bit form written into records: the kind in the top two bits.
    std::int64_t Raw() const {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & TICKS_MASK) |
                                         (static_cast<std::uint64_t>(kind) << 62));
    }
    static SerialDateTime FromRaw(std::int64_t raw) {
        return {raw & TICKS_MASK, static_cast<Kind>(static_cast<std::uint64_t>(raw) >> 62)};
    }
};

}  // namespace BaseFramework
