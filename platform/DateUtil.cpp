/*
 * Reads loosely written dates by first collecting their numbers, rebuilding a regular text where
 * fewer than six were found, and then handing it to DateFormat for an exact parse. Writing goes
 * straight to DateFormat. Failures are reported through return values rather than exceptions: the
 * 1970 default for dates, an empty string for texts and a zero span for durations.
 */
#include "platform/DateUtil.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "core/log/Log.h"

namespace BaseFramework {
namespace {
constexpr const char* TAG = "DateUtil";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expects digits only. getTimeInfoFromString passes at most seven at a time, so the int cannot
// overflow.
int Value(std::string_view digits) {
    int v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    return v;
}
}  // namespace

std::int64_t DateUtil::CurrentTimeMillis(std::optional<DateTime> dateTime, bool useUtc) {
    DateTime value = dateTime ? *dateTime : DateTime::UtcNow();
    // Without an argument the value is already UTC, so useUtc matters only for a supplied reading.
    if (dateTime && useUtc) value = value.ToUniversalTime();
    const double millis = static_cast<double>(value.ticks - DEFAULT_TICKS) / TimeSpan::TICKS_PER_MILLISECOND;
    // The cast drops the fraction toward zero: 19,999 ticks give 1 ms, and -19,999 give -1.
    return static_cast<std::int64_t>(millis);
}

DateTime DateUtil::GetDateTime(std::string_view dateString, std::string_view format) {
    return GetDateTime(dateString, format, DateFormatInfo::Invariant());
}

DateTime DateUtil::GetDateTime(std::string_view dateString, std::string_view format, const DateFormatInfo& provider) {
    if (dateString.empty()) return defaultDateTime();
    // A text with three to five numbers comes back in the default layout whatever `format` says,
    // so "2024/3/5" is parsed as "2024-03-05 00:00:00".
    const std::string fixed = FixDateString(dateString);
    if (fixed.empty()) {
        Log::W(TAG, "no date in the text '{0}'", dateString);
        return defaultDateTime();
    }
    if (format.empty()) format = defaultDateFormat;
    auto parsed = DateFormat::ParseExact(fixed, format, provider);
    if (!parsed) {
        Log::W(TAG, "the text '{0}' is not a date of the form '{1}'", fixed, format);
        return defaultDateTime();
    }
    if (!parsed->hasOffset) return parsed->value;
    // A text that names its zone reads as the local time of that instant.
    const DateTime utc{parsed->value.ticks - parsed->offset.ticks, DateTime::Kind::Utc};
    // Taking the offset off can cross either end of the range, for example midnight on 0001-01-01
    // at +08:00. Testing here returns the default instead of letting ToLocalTime clamp it.
    if (utc.ticks < 0 || utc.ticks > DateTime::MAX_TICKS) return defaultDateTime();
    return utc.ToLocalTime();
}

std::string DateUtil::FixDateString(std::string_view dateString) {
    int count = 0;
    auto info = getTimeInfoFromString(dateString, count);
    if (!info) return {};
    // With six or more numbers the text is kept, so milliseconds or a zone name still reach the
    // exact parse.
    if (count >= 6) return std::string(dateString);
    const auto& v = *info;
    // Six ints of up to 11 characters, five separators and the terminator need 72 bytes at most.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", v[0], v[1], v[2], v[3], v[4], v[5]);
    return text;
}

// Scans runs of digits and treats everything between them as a separator. The count stays 0 on
// every failure, as it is set only once the values are accepted.
std::optional<std::array<int, 7>> DateUtil::getTimeInfoFromString(std::string_view strTime, int& timeInfoIndex) {
    timeInfoIndex = 0;
    if (strTime.empty()) return std::nullopt;
    std::array<int, 7> values{};
    int count = 0;
    bool first = true;
    size_t i = 0;
    while (count < 7 && i < strTime.size()) {
        if (!IsDigit(strTime[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < strTime.size() && IsDigit(strTime[end])) ++end;
        const std::string_view run = strTime.substr(i, end - i);
        i = end;
        if (first) {
            first = false;
            // Seventeen digits is the longest compact form, yyyyMMddHHmmssfff. A first run under
            // eight digits is taken as the year alone.
            if (run.size() > 17) return std::nullopt;
            if (run.size() >= 8) {
                // Compact digits: yyyyMMdd, then HH, mm, ss in pairs and the milliseconds.
                values[0] = Value(run.substr(0, 4));
                values[1] = Value(run.substr(4, 2));
                values[2] = Value(run.substr(6, 2));
                count = 3;
                // Only complete pairs are used: "202403051430" adds 14 and 30, making the count 5.
                // Later runs continue from the next slot, so "20240305 14:30" gives the same
                // values.
                for (size_t at = 8; at + 2 <= run.size() && at < 14; at += 2) values[count++] = Value(run.substr(at, 2));
                if (run.size() >= 17) values[count++] = Value(run.substr(14));
                continue;
            }
            values[count++] = Value(run);
            continue;
        }
        // Four digits is the limit for each later number; a longer one rejects the whole text.
        if (run.size() > 4) return std::nullopt;
        values[count++] = Value(run);
    }
    // A coarse filter with inclusive limits. Month and day are not checked here; GetDateTime
    // relies on ParseExact to refuse an invalid date.
    if (count < 3 || values[3] > 24 || values[4] > 60 || values[5] > 60) return std::nullopt;
    timeInfoIndex = count;
    return values;
}

std::string DateUtil::GetDateString(const DateTime& dateTime, std::string_view format) {
    return GetDateString(dateTime, format, DateFormatInfo::Invariant());
}

std::string DateUtil::GetDateString(const DateTime& dateTime, std::string_view format, const DateFormatInfo& provider) {
    if (format.empty()) format = defaultDateFormat;
    auto text = DateFormat::Format(dateTime, format, provider);
    if (!text) {
        Log::W(TAG, "'{0}' is not a date format", format);
        return {};
    }
    return *text;
}

TimeSpan DateUtil::GetTimeSpan(std::string_view timeSpanString) {
    if (timeSpanString.empty()) return {};
    std::int64_t parts[3] = {};
    size_t start = 0;
    int n = 0;
    while (true) {
        const size_t colon = timeSpanString.find(':', start);
        const std::string_view piece = timeSpanString.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        if (n < 3) {
            int value = 0;
            std::string_view digits = piece;
            // std::from_chars accepts a minus sign but not a plus, so the plus is removed first.
            if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // The parse must consume the whole piece, so "5x", blanks, an empty piece or a value
            // beyond int gives the zero span.
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return {};
            parts[n] = value;
        }
        ++n;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (n < 3) return {};
    // Beyond about 29 000 years a span has no ticks to hold it: no span, as for any unreadable text.
    const std::int64_t seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    // Each part fits an int, so the sum in seconds cannot overflow 64 bits; the multiplication
    // into ticks could. 300000000 hours is 1.08e12 seconds, above the limit of about 9.22e11.
    constexpr std::int64_t LIMIT = INT64_MAX / TimeSpan::TICKS_PER_SECOND;
    if (seconds > LIMIT || seconds < -LIMIT) {
        Log::W(TAG, "the span '{0}' is too long", timeSpanString);
        return {};
    }
    return TimeSpan::FromHms(parts[0], parts[1], parts[2]);
}

std::string DateUtil::GetTimeSpanString(TimeSpan timeSpan) {
    char text[48];
    // Whole days are dropped by Hours(), so 25 hours prints as "01:00:00".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds());
    return text;
}

bool DateUtil::IsToday(const DateTime& des, std::optional<DateTime> res) {
    const DateTime other = res ? *res : DateTime::Now();
    // Compares the calendar fields as they stand, without converting kinds; the default is a local
    // reading, so a UTC `des` is judged by its UTC date.
    return des.Year() == other.Year() && des.Month() == other.Month() && des.Day() == other.Day();
}

}  // namespace BaseFramework
