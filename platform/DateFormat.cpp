#include "platform/DateFormat.h"

#include <cstdint>
#include <cstdio>

namespace BaseFramework {
namespace {

// The one-letter standard patterns, as the invariant culture spells them.
std::optional<std::string_view> StandardPattern(char letter) {
    // Quoted separators in these patterns stay fixed, while a bare '/' or ':' is still replaced by
    // the one in the given DateFormatInfo. An unknown letter gives nothing, which makes both
    // public methods fail.
    switch (letter) {
        case 'd': return "MM/dd/yyyy";
        case 'D': return "dddd, dd MMMM yyyy";
        case 'f': return "dddd, dd MMMM yyyy HH:mm";
        case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g': return "MM/dd/yyyy HH:mm";
        case 'G': return "MM/dd/yyyy HH:mm:ss";
        case 'm': case 'M': return "MMMM dd";
        case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't': return "HH:mm";
        case 'T': return "HH:mm:ss";
        case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y': case 'Y': return "yyyy MMMM";
        default: return std::nullopt;
    }
}

// The pattern to follow: a one-letter text is a standard pattern, "%c" a lone custom letter.
std::optional<std::string_view> Pattern(std::string_view format) {
    if (format.size() == 1) return StandardPattern(format[0]);
    // Lets a single letter be used as a custom one: "d" is the whole short date, but "%d" becomes
    // the pattern "d" and gives just the day number.
    if (format.size() == 2 && format[0] == '%') return format.substr(1);
    return format;
}

// Length of the run of equal characters at a position, at least 1; "yyyy-MM" gives 4 at position
// 0.
size_t Repeat(std::string_view format, size_t at) {
    size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at]) ++n;
    return n;
}

// The literal text of a quoted run starting at `at` (a quote); `end` is just past the closing
// quote. A backslash inside takes the next character as it is.
bool Quoted(std::string_view format, size_t at, std::string& literal, size_t& end) {
    const char quote = format[at];
    literal.clear();
    for (size_t i = at + 1; i < format.size(); ++i) {
        if (format[i] == '\\' && i + 1 < format.size()) {
            literal += format[++i];
        } else if (format[i] == quote) {
            end = i + 1;
            return true;
        } else {
            literal += format[i];
        }
    }
    // The closing quote is missing; end is left untouched and both callers give up.
    return false;
}

// The width is a minimum filled with zeros, so longer values are not cut to it: 7 at width 2 gives
// "07", and 2024 at width 1 gives "2024".
void Digits(std::string& out, std::int64_t value, size_t width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", static_cast<int>(width), static_cast<long long>(value));
    out += text;
}

void Offset(std::string& out, TimeSpan offset, size_t letters) {
    std::int64_t minutes = offset.ticks / TimeSpan::TICKS_PER_MINUTE;
    // The sign is taken before the value is made positive, so hours and minutes divide cleanly:
    // -330 minutes gives "-05:30" for three letters, "-05" for two and "-5" for one.
    out += minutes < 0 ? '-' : '+';
    if (minutes < 0) minutes = -minutes;
    Digits(out, minutes / 60, letters == 1 ? 1 : 2);
    if (letters >= 3) {
        out += ':';
        Digits(out, minutes % 60, 2);
    }
}

// Folds ASCII letters only, so matching does not depend on the process locale; other bytes must be
// equal.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view word) {
    // An empty word counts as no match, so an empty designator cannot be taken as read without
    // using any text.
    if (word.empty() || text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[i]) != Lower(word[i])) return false;
    return true;
}

// Reads a name from a list, the longest that fits; -1 when none.
template <size_t N>
int Name(std::string_view text, size_t& at, const std::array<std::string, N>& names) {
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < N; ++i) {
        // Strictly longer names replace the best so far, so a name that begins another cannot win
        // too early, and of two equal ones the first in the list stays. With no match, the
        // position does not move.
        if (names[i].size() > bestLength && StartsWithNoCase(text.substr(at), names[i])) {
            best = static_cast<int>(i);
            bestLength = names[i].size();
        }
    }
    at += bestLength;
    return best;
}

// Exactly `count` digits, or (count 1) one or two. A pattern may ask for any number of digits
// ("yyyyyyyyyyyyyyyyyyyy"): the value stops growing once it is past every valid field, so a long
// run of digits is refused instead of overflowing.
bool Number(std::string_view text, size_t& at, size_t count, int& value) {
    constexpr std::int64_t LARGEST = 999'999'999;
    const size_t least = count, most = count == 1 ? 2 : count;
    size_t n = 0;
    std::int64_t v = 0;
    while (n < most && at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9') {
        if (v <= LARGEST) v = v * 10 + (text[at + n] - '0');
        ++n;
    }
    if (n < least || v > LARGEST) return false;
    at += n;
    value = static_cast<int>(v);
    return true;
}

bool Literal(std::string_view text, size_t& at, std::string_view literal) {
    // Compares with letter case. The position must not be past the text's end, where substr would
    // throw; every reader moves it only over characters it has matched. An empty literal matches
    // without moving.
    if (text.substr(at, literal.size()) != literal) return false;
    at += literal.size();
    return true;
}

}  // namespace

const DateFormatInfo& DateFormatInfo::Invariant() {
    // Initialised in member order, so the lists must follow the struct's declaration. The days
    // start at Sunday because DayOfWeek() indexes them directly; the months are indexed by month
    // minus 1.
    static const DateFormatInfo info{
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
         "December"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        "AM",
        "PM",
        "/",
        ":"};
    return info;
}

std::optional<std::string> DateFormat::Format(const DateTime& dt, std::string_view format, const DateFormatInfo& info) {
    auto pattern = Pattern(format);
    // An empty pattern is refused here, so the walk below has at least one character.
    if (!pattern || pattern->empty()) return std::nullopt;
    const std::string_view p = *pattern;
    std::string out;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        const size_t n = Repeat(p, i);
        switch (c) {
            case 'd':
                if (n <= 2) Digits(out, dt.Day(), n);
                else out += (n == 3 ? info.abbreviatedDayNames : info.dayNames)[dt.DayOfWeek()];
                i += n;
                break;
            case 'M':
                if (n <= 2) Digits(out, dt.Month(), n);
                else out += (n == 3 ? info.abbreviatedMonthNames : info.monthNames)[dt.Month() - 1];
                i += n;
                break;
            case 'y':
                // One or two letters write the year within its century, longer runs the full year:
                // 2024 gives "24" for "yy" and "2024" for "yyyy".
                Digits(out, n <= 2 ? dt.Year() % 100 : dt.Year(), n);
                i += n;
                break;
            // Maps 0..23 onto 12, 1..11: hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1
            // = 12, and hour 13 gives 24 % 12 + 1 = 1.
            case 'h': Digits(out, (dt.Hour() + 11) % 12 + 1, n > 2 ? 2 : n); i += n; break;
            case 'H': Digits(out, dt.Hour(), n > 2 ? 2 : n); i += n; break;
            case 'm': Digits(out, dt.Minute(), n > 2 ? 2 : n); i += n; break;
            case 's': Digits(out, dt.Second(), n > 2 ? 2 : n); i += n; break;
            case 'f':
            case 'F': {
                // A second has seven decimal places of ticks, so longer runs have nothing to show.
                if (n > 7) return std::nullopt;
                std::int64_t fraction = dt.TicksOfSecond();
                // Drops the places not asked for, without rounding: 1234567 ticks with "fff" is
                // divided four times and gives 123.
                for (size_t k = n; k < 7; ++k) fraction /= 10;
                std::string digits;
                Digits(digits, fraction, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With no digits left, the point before them goes too: "ss.FFF" at exactly 5
                    // seconds gives "05", not "05.".
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                i += n;
                break;
            }
            case 't': {
                const std::string& designator = dt.Hour() < 12 ? info.amDesignator : info.pmDesignator;
                out += n == 1 ? designator.substr(0, 1) : designator;
                i += n;
                break;
            }
            case 'z': Offset(out, dt.UtcOffset(), n); i += n; break;
            case 'K':
                // A date of unspecified kind writes nothing here, so its text does not claim a
                // zone.
                if (dt.kind == DateTime::Kind::Utc) out += 'Z';
                else if (dt.kind == DateTime::Kind::Local) Offset(out, dt.UtcOffset(), 3);
                ++i;
                break;
            case ':': out += info.timeSeparator; ++i; break;
            case '/': out += info.dateSeparator; ++i; break;
            case '\'':
            case '"': {
                std::string literal;
                size_t end = 0;
                if (!Quoted(p, i, literal, end)) return std::nullopt;
                out += literal;
                i = end;
                break;
            }
            // A percent sign within a longer pattern writes nothing and the walk goes on with the
            // next letter.
            case '%': ++i; break;
            case '\\':
                if (i + 1 >= p.size()) return std::nullopt;
                out += p[i + 1];
                i += 2;
                break;
            default: out += c; ++i; break;
        }
    }
    return out;
}

std::optional<ParsedDate> DateFormat::ParseExact(std::string_view text, std::string_view format,
                                                 const DateFormatInfo& info) {
    auto pattern = Pattern(format);
    if (!pattern || pattern->empty()) return std::nullopt;
    const std::string_view p = *pattern;
    // Minus one marks a date field that was not read, which the defaults below depend on; an
    // unread time field is simply zero. A field that occurs twice keeps its last reading.
    int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, weekday = -1;
    std::int64_t fraction = 0;
    int pm = -1;  // -1: no designator read
    bool twelveHour = false, utc = false;
    ParsedDate result;
    size_t at = 0;
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        const size_t n = Repeat(p, i);
        switch (c) {
            case 'd':
                if (n <= 2) {
                    // Only the digits are checked at this point; whether the day exists in its
                    // month is left to TryMake, once year and month are known.
                    if (!Number(text, at, n, day)) return std::nullopt;
                } else if ((weekday = Name(text, at, n == 3 ? info.abbreviatedDayNames : info.dayNames)) < 0) {
                    return std::nullopt;
                }
                i += n;
                break;
            case 'M':
                if (n <= 2) {
                    if (!Number(text, at, n, month)) return std::nullopt;
                } else {
                    const int m = Name(text, at, n == 3 ? info.abbreviatedMonthNames : info.monthNames);
                    if (m < 0) return std::nullopt;
                    month = m + 1;
                }
                i += n;
                break;
            case 'y':
                // With one or two letters, 49 becomes 2049 and 50 becomes 1950. Longer runs need
                // exactly as many digits as letters and are taken as they are.
                if (!Number(text, at, n, year)) return std::nullopt;
                // Two-digit years fall in the century that ends in 2049.
                if (n <= 2) year += year <= 49 ? 2000 : 1900;
                i += n;
                break;
            case 'h':
            case 'H':
                if (!Number(text, at, n > 2 ? 2 : n, hour)) return std::nullopt;
                // Remembered until the end, because the designator may come before or after the
                // hour in the pattern.
                twelveHour = twelveHour || c == 'h';
                i += n;
                break;
            case 'm': if (!Number(text, at, n > 2 ? 2 : n, minute)) return std::nullopt; i += n; break;
            case 's': if (!Number(text, at, n > 2 ? 2 : n, second)) return std::nullopt; i += n; break;
            case 'f':
            case 'F': {
                if (n > 7) return std::nullopt;
                size_t digits = 0;
                std::int64_t value = 0;
                while (digits < n && at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    value = value * 10 + (text[at++] - '0');
                    ++digits;
                }
                // Lower-case runs need all their digits, while upper-case ones accept fewer, even
                // none.
                if (c == 'f' && digits < n) return std::nullopt;
                // Scales the digits read up to ticks: "25" is multiplied by ten five times, giving
                // 2500000 ticks, a quarter of a second.
                for (size_t k = digits; k < 7; ++k) value *= 10;
                fraction = value;
                i += n;
                break;
            }
            case 't': {
                if (n == 1) {
                    // A single letter compares just the first character of each designator, with
                    // the morning one tried first, so it wins if both begin alike.
                    if (at < text.size() && !info.amDesignator.empty() && Lower(text[at]) == Lower(info.amDesignator[0])) pm = 0;
                    else if (at < text.size() && !info.pmDesignator.empty() && Lower(text[at]) == Lower(info.pmDesignator[0])) pm = 1;
                    else return std::nullopt;
                    ++at;
                } else if (StartsWithNoCase(text.substr(at), info.amDesignator)) {
                    pm = 0;
                    at += info.amDesignator.size();
                } else if (StartsWithNoCase(text.substr(at), info.pmDesignator)) {
                    pm = 1;
                    at += info.pmDesignator.size();
                } else {
                    return std::nullopt;
                }
                i += n;
                break;
            }
            case 'z':
            case 'K': {
                if (c == 'K' && at < text.size() && text[at] == 'Z') {
                    ++at;
                    utc = true;
                    ++i;
                    break;
                }
                // The zone is optional for 'K': with no 'Z' or sign ahead it reads nothing and the
                // result carries no offset. 'z' has no such way out and fails just below.
                if (c == 'K' && (at >= text.size() || (text[at] != '+' && text[at] != '-'))) {
                    ++i;
                    break;
                }
                if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
                const bool negative = text[at++] == '-';
                int h = 0, mm = 0;
                // Two letters need two hour digits; the other forms take one or two.
                if (!Number(text, at, n == 2 ? 2 : 1, h)) return std::nullopt;
                if (n >= 3 || c == 'K') {
                    // The colon may be absent, so both "+05:30" and "+0530" give 5 hours and 30
                    // minutes.
                    if (at < text.size() && text[at] == ':') ++at;
                    if (!Number(text, at, 2, mm)) return std::nullopt;
                }
                if (h > 14 || mm > 59) return std::nullopt;
                result.hasOffset = true;
                // One sign covers both parts: "-05:30" is minus the sum of 5 hours and 30 minutes,
                // not minus 5 hours plus 30 minutes.
                result.offset = {(negative ? -1 : 1) * (h * TimeSpan::TICKS_PER_HOUR + mm * TimeSpan::TICKS_PER_MINUTE)};
                // Each 'K' is handled on its own, whereas a run of 'z' is one field.
                i += c == 'K' ? 1 : n;
                break;
            }
            case ':': if (!Literal(text, at, info.timeSeparator)) return std::nullopt; ++i; break;
            case '/': if (!Literal(text, at, info.dateSeparator)) return std::nullopt; ++i; break;
            case '\'':
            case '"': {
                std::string literal;
                size_t end = 0;
                // The quotes belong to the pattern, not to the text, so only the unquoted literal
                // must be found there.
                if (!Quoted(p, i, literal, end) || !Literal(text, at, literal)) return std::nullopt;
                // A quoted "GMT" names the zone of the reading.
                if (literal == "GMT") utc = true;
                i = end;
                break;
            }
            case '%': ++i; break;
            case '\\':
                if (i + 1 >= p.size() || !Literal(text, at, p.substr(i + 1, 1))) return std::nullopt;
                i += 2;
                break;
            default:
                if (at >= text.size() || text[at] != c) return std::nullopt;
                ++at;
                ++i;
                break;
        }
    }
    // Text left over after the pattern ends is a mismatch, so trailing characters, even blanks,
    // are refused.
    if (at != text.size()) return std::nullopt;
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // Turns 12 into 0 before the afternoon shift: 12 AM becomes hour 0, and 12 PM becomes 0 +
        // 12 = 12.
        hour %= 12;
    }
    if (pm == 1) {
        // Reached by 24-hour patterns that also have a designator: "13 PM" is refused, while "01
        // PM" becomes 13.
        if (hour >= 12) return std::nullopt;
        hour += 12;
    }
    // A text with no date at all is taken as today. If at least one part was read, the missing
    // ones become 1 instead, so "yyyy-MM" gives the first of the month and "MM/dd" falls in year
    // 1.
    if (year < 0 && month < 0 && day < 0) {
        const DateTime today = DateTime::Now();
        year = today.Year();
        month = today.Month();
        day = today.Day();
    }
    DateTime value;
    if (!DateTime::TryMake(year < 0 ? 1 : year, month < 0 ? 1 : month, day < 0 ? 1 : day, hour, minute, second, 0,
                           DateTime::Kind::Unspecified, value))
        return std::nullopt;
    // Added afterwards because TryMake was given zero for its sub-second argument; at most 9999999
    // ticks, it stays within the same second.
    value.ticks += fraction;
    // Checked last, since the weekday can only be compared once the full date is known; a name
    // that contradicts the date fails the reading.
    if (weekday >= 0 && weekday != value.DayOfWeek()) return std::nullopt;
    // An offset written in the text takes precedence over a 'Z' or "GMT", which stands for offset
    // zero.
    if (utc && !result.hasOffset) {
        result.hasOffset = true;
        result.offset = {};
    }
    // The value keeps the clock time as written; the offset is returned beside it and not applied,
    // so converting is up to the caller.
    result.value = value;
    return result;
}

}  // namespace BaseFramework
