#pragma once
#include <cstdint>
#include <functional>

namespace engine {

/// The device's wall clock in local time, as tick counts of 100 ns since the first day of year 1.
class LocalClock {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    /// Ticks from the first day of year 1 to 1970-01-01 00:00.
    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    /// Now, in local time (the time zone's offset from UTC added): the source's reading when one
    /// is set, else the device's.
    static std::int64_t NowTicks();
    /// The device's own reading in local time, whatever source is set.
    static std::int64_t DeviceNowTicks();
    /// The time zone's offset from UTC, in ticks, at the instant `utcTicks` (a UTC reading).
    static std::int64_t UtcOffsetAt(std::int64_t utcTicks);
    /// The UTC reading of a local reading (the offset in force then; in a gap or an overlap of a
    /// clock change, the offset of the reading taken as UTC decides).
    static std::int64_t LocalToUtc(std::int64_t localTicks);
    /// Replaces the reading (tests, headless runs); an empty function restores the device clock.
    static void SetSource(std::function<std::int64_t()> source);
};

}  // namespace engine
