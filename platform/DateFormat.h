#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace BaseFramework {

/// The names and designators a date format writes and reads (a culture's date conventions).
struct DateFormatInfo {
    std::array<std::string, 7> dayNames;             ///< Sunday first
    std::array<std::string, 7> abbreviatedDayNames;
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> abbreviatedMonthNames;
    std::string amDesignator;
    std::string pmDesignator;
    std::string dateSeparator;  ///< what "/" stands for
    std::string timeSeparator;  ///< what ":" stands for

    /// The culture-independent conventions (English names, "/" and ":").
    static const DateFormatInfo& Invariant();
    /// The device's conventions; on this desktop they are the invariant ones.
    static const DateFormatInfo& Current() { return Invariant(); }
};

/// A reading parsed from text: the clock fields as written, and the UTC offset if the text
/// named one ("+08:00", "GMT").
struct ParsedDate {
    DateTime value;  ///< kind Unspecified: the fields as written
    bool hasOffset = false;
    TimeSpan offset;
};

/// Date texts by custom patterns ("yyyy-MM-dd HH:mm:ss", "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'")
/// and by the one-letter standard patterns (d D f F g G m o r s t T u y).
class DateFormat {
public:
    /// The reading written with `format`; nothing when the pattern is not one (an unknown
    /// one-letter pattern, an unclosed quote).
    static std::optional<std::string> Format(const DateTime& dt, std::string_view format, const DateFormatInfo& info);
    /// The text read exactly by `format` (the whole text, no extra blanks, names in any letter
    /// case, the weekday matching the date); nothing when it does not match or is no valid date.
    static std::optional<ParsedDate> ParseExact(std::string_view text, std::string_view format,
                                                const DateFormatInfo& info);
};

}  // namespace BaseFramework
