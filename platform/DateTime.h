#pragma once
#include <cstdint>
#include <string>

#include "core/util/SerialDateTime.h"

namespace BaseFramework {

/// A span of time in ticks of 100 ns.
struct TimeSpan {
    static constexpr std::int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr std::int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr std::int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

    std::int64_t ticks = 0;

    static TimeSpan FromHms(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
        return {(hours * 3600 + minutes * 60 + seconds) * TICKS_PER_SECOND};
    }
    /// The components of the span (each signed like the span): days, hours 0–23, minutes, seconds.
    int Days() const { return static_cast<int>(ticks / TICKS_PER_DAY); }
    int Hours() const { return static_cast<int>(ticks / TICKS_PER_HOUR % 24); }
    int Minutes() const { return static_cast<int>(ticks / TICKS_PER_MINUTE % 60); }
    int Seconds() const { return static_cast<int>(ticks / TICKS_PER_SECOND % 60); }
    bool operator==(const TimeSpan&) const = default;
};

/// A clock reading: ticks of 100 ns since 0001-01-01 00:00 and what they are a reading of
/// (UTC, the device's local time, or unspecified). Years 1 to 9999.
struct DateTime {
    using Kind = SerialDateTime::Kind;
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;  ///< 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;
    Kind kind = Kind::Unspecified;

    /// The reading of the given calendar date and clock time; nothing valid (ok false) when a
    /// part is out of range.
    static bool TryMake(int year, int month, int day, int hour, int minute, int second, int millisecond, Kind kind,
                        DateTime& out);
    /// The same; asserts the parts are valid.
    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0, Kind kind = Kind::Unspecified);
    /// The smallest reading (0001-01-01 00:00, unspecified).
    static DateTime MinValue() { return {}; }
    /// Now, as UTC and as local time (LocalClock's reading, so tests can fix it).
    static DateTime UtcNow();
    static DateTime Now();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / TimeSpan::TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(ticks / TimeSpan::TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(ticks / TimeSpan::TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(ticks / TimeSpan::TICKS_PER_MILLISECOND % 1000); }
    std::int64_t TicksOfSecond() const { return ticks % TimeSpan::TICKS_PER_SECOND; }
    /// 0 Sunday … 6 Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TICKS_PER_DAY + 1) % 7); }

    /// As UTC: a local or unspecified reading has the time zone's offset taken off.
    DateTime ToUniversalTime() const;
    /// As local time: a UTC or unspecified reading has the offset added.
    DateTime ToLocalTime() const;
    /// The time zone's offset from UTC that applies to this reading (zero for UTC).
    TimeSpan UtcOffset() const;
    /// Moved by a number of seconds, clamped to the valid range; the kind stays.
    DateTime AddSeconds(double seconds) const;

    /// Readings compare by their ticks alone, whatever their kinds.
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    auto operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }
    TimeSpan operator-(const DateTime& other) const { return {ticks - other.ticks}; }

    SerialDateTime ToSerial() const { return {ticks, kind}; }
    /// "yyyy-MM-dd HH:mm:ss.fffffff" for test messages.
    std::string ToString() const;
};

}  // namespace BaseFramework
