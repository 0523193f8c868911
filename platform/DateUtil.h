#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateFormat.h"
#include "platform/DateTime.h"

namespace BaseFramework {

/// Loosely written date texts, date and span formatting, Unix milliseconds.
class DateUtil {
public:
    static constexpr const char* defaultDateFormat = "yyyy-MM-dd HH:mm:ss";
    /// 1970-01-01 00:00:00 UTC: the result of every failed parse.
    static DateTime defaultDateTime() { return {DEFAULT_TICKS, DateTime::Kind::Utc}; }

    /// Milliseconds from defaultDateTime to `dateTime` (now in UTC when absent), converted to UTC
    /// first when useUtc is set; the plain difference of the clock readings, truncated.
    static std::int64_t CurrentTimeMillis(std::optional<DateTime> dateTime = std::nullopt, bool useUtc = false);
    /// The text tidied by FixDateString and read exactly by `format` (defaultDateFormat when
    /// empty); defaultDateTime when empty or unreadable (an unreadable one is logged).
    static DateTime GetDateTime(std::string_view dateString, std::string_view format = {});
    static DateTime GetDateTime(std::string_view dateString, std::string_view format, const DateFormatInfo& provider);
    /// "" when no date is found in the text; the text itself when it holds six or more numbers;
    /// otherwise "yyyy-MM-dd HH:mm:ss" from the numbers found (missing ones 0).
    static std::string FixDateString(std::string_view dateString);
    /// Up to seven numbers (year, month, day, hour, minute, second, milliseconds) from a loosely
    /// written text; timeInfoIndex is how many were found. Nothing when the text holds no date.
    static std::optional<std::array<int, 7>> getTimeInfoFromString(std::string_view strTime, int& timeInfoIndex);
    /// The reading written with `format` (defaultDateFormat when empty); "" (logged) when the
    /// format is not one.
    static std::string GetDateString(const DateTime& dateTime, std::string_view format = {});
    static std::string GetDateString(const DateTime& dateTime, std::string_view format, const DateFormatInfo& provider);
    /// "h:m:s" in decimal integers; the zero span for anything else.
    static TimeSpan GetTimeSpan(std::string_view timeSpanString);
    /// "HH:mm:ss" of the span's hours (0–23, days not shown), minutes and seconds.
    static std::string GetTimeSpanString(TimeSpan timeSpan);
    /// True when both readings fall on the same calendar day (`res` defaults to now).
    static bool IsToday(const DateTime& des, std::optional<DateTime> res = std::nullopt);

private:
    static constexpr std::int64_t DEFAULT_TICKS = 621'355'968'000'000'000;
};

}  // namespace BaseFramework
