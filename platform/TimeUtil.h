#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Routine.h"
#include "platform/DateTime.h"

#ifndef SIEGEWORKS_TIME_URL
#define SIEGEWORKS_TIME_URL "https://www.debian.org/"
#endif

namespace BaseFramework {

/// A trusted network time, read once from the "Date" header of a web page and then advanced by
/// the real time since; conversions between local time, RFC 1123 texts and Unix milliseconds.
class TimeUtil {
public:
    using OnFetched = std::function<void(const DateTime& netTime)>;
    using OnFailed = std::function<void(const std::string& error)>;

    /// The page whose response headers give the time: the build setting SIEGEWORKS_TIME_URL.
    static inline std::string WEB_TIME_URL = SIEGEWORKS_TIME_URL;
    /// 1970-01-01 00:00:00 UTC.
    static DateTime JAN1_ST1970() { return {621'355'968'000'000'000, DateTime::Kind::Utc}; }

    /// Takes `dateTime` as the network time from now on.
    static void SetNetTime(const DateTime& dateTime);
    /// Fetches (on a pooled task chain) when `force` is set or no network time is known yet;
    /// otherwise calls onFetched at once with the current network time.
    static void FetchNetTime(OnFetched onFetched, OnFailed onFailed = {}, bool force = false);
    /// The fetch itself, a routine: one request at a time (a second one fails with "isFectching").
    static engine::Routine Fetch(OnFetched onFetched, OnFailed onFailed, bool force);
    /// The network time now: the fetched time plus the real time elapsed since.
    static DateTime NetTime();
    static bool IsNetTimeKnown() { return _alreadyLoadNetTime; }

    /// The local time of a "Date" header text, marked UTC; the smallest date-time (and a
    /// warning) when it cannot be read.
    static DateTime GMT2Local(std::string_view gmt);
    /// Whether a time read from a "Date" header can be the network time: from the year 2000 up to
    /// (not including) 2200; an unreadable header (the smallest date-time) is not.
    static bool IsPlausibleNetTime(const DateTime& time);
    /// "Tue, 05 Mar 2019 06:00:00 GMT" of the reading converted to UTC.
    static std::string LocalToGMTString(const DateTime& dt);
    /// The reading as it is, in the same form, followed by its UTC offset ("GMT+0800").
    static std::string LocalToGMTFormat(const DateTime& dt);
    /// Milliseconds from 1970-01-01 UTC to the reading converted to UTC, truncated.
    static std::int64_t GetTimeMillis(const DateTime& time);

    /// Forgets the network time (tests, fresh games in one process).
    static void Reset();

private:
    static inline bool _alreadyLoadNetTime = false;
    static inline DateTime _netTime{};
    static inline float _realtimeSinceGetNetTime = 0;
    static inline bool _isFectching = false;
};

}  // namespace BaseFramework
