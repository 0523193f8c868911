/*
 * Implements the text helpers on top of the Utf8 functions: case mapping, formatting, replacing,
 * cutting, splitting, and number and date parsing. Work that must respect character borders steps
 * through units found by Utf8, while searching and replacing run on bytes. For dates, ParseExact
 * moves a DateScanner over the text as the pattern dictates and fills a DateParts, which Compose
 * then checks and turns into a DateTime; ToDateTime tries a list of patterns along that same path.
 * No state is kept between calls, and a number or date that does not parse gives a default value
 * or an empty optional.
 */
#include "ext/StringExtension.h"

#include <array>
#include <cmath>
#include <regex>

#include "core/util/Utf8.h"

namespace BaseFramework {

namespace {

// The first character case-mapped; the rest copied.
std::string MapFirst(std::string_view text, char32_t (*map)(char32_t)) {
    Utf8::Unit first = Utf8::UnitAt(text, 0);
    // Without a valid first code point there is nothing to map, so the text comes back byte for
    // byte.
    if (!first.valid) return std::string(text);
    std::string out;
    // The mapped character may take a different number of bytes than the original, so it is
    // encoded afresh and the rest is taken from first.length onward.
    Utf8::Append(out, map(first.codePoint));
    out.append(text.substr(first.length));
    return out;
}

// Six ASCII blanks, tested independently of the locale. They are single bytes that cannot occur
// inside a multi-byte UTF-8 character, so Trim may work byte by byte; a no-break space (U+00A0) is
// not trimmed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Replaces in one pass from left to right and does not look again at what it has written: removing
// "ab" from "aabb" leaves "ab".
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text is found at every position without moving at forward, so the loop below
    // would never end.
    if (from.empty()) return;
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size()) {
        out.append(text, at, found - at);
        out.append(to);
    }
    out.append(text, at);
    text = std::move(out);
}

// --- exact date patterns --------------------------------------------------------------------

constexpr std::array<std::string_view, 12> MONTHS = {"January", "February", "March",     "April",   "May",      "June",
                                                     "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> DAYS = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The fields a pattern may set. One the pattern does not mention keeps its default, so "H:m" alone
// yields a time on 1 January of year 1.
struct DateParts {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Kept apart from hour because h and tt may come in either order; ParseExact combines them
    // once the whole pattern is read. -1 means not given.
    int hour12 = -1;   // set by h / hh
    int meridiem = -1; // 0 AM, 1 PM, set by tt
};

// A forward-only cursor over the text being parsed. It holds a view, so the text must outlive it.
// Digits may have moved the cursor when it returns false, which is harmless as ParseExact gives up
// at the first failure.
class DateScanner {
public:
    DateScanner(std::string_view text) : _text(text) {}

    // Between min and max digits; false when fewer than min.
    bool Digits(int min, int max, int& value) {
        int count = 0;
        value = 0;
        // Stopping at max lets adjoining fields be told apart: with "yyyyMMdd" the text "20240501"
        // splits into 2024, 05 and 01.
        while (count < max && _at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9') {
            value = value * 10 + (_text[_at++] - '0');
            ++count;
        }
        return count >= min;
    }
    // One of the names, whole or by its first three letters (short), case-insensitive.
    template <size_t N>
    bool Name(const std::array<std::string_view, N>& names, bool shortForm, int& index) {
        for (size_t i = 0; i < N; ++i) {
            std::string_view name = shortForm ? names[i].substr(0, 3) : names[i];
            // Near the end of the text substr yields a shorter piece, which then simply does not
            // compare equal.
            if (StringExtension::EqualsIgnoreCase(_text.substr(_at, name.size()), name)) {
                _at += name.size();
                index = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    bool Literal(char c) {
        if (_at < _text.size() && _text[_at] == c) {
            ++_at;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return _at == _text.size(); }
    std::string_view Rest() const { return _text.substr(_at); }
    void Skip(size_t n) { _at += n; }

private:
    std::string_view _text;
    size_t _at = 0;
};

// Walks the pattern one run of equal letters at a time, where the run length chooses the form of
// the field, and consumes the matching text. When it returns false, p may be partly filled and
// must be discarded.
bool ParseExact(std::string_view text, std::string_view format, DateParts& p) {
    DateScanner in(text);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        int v = 0;
        switch (c) {
        case 'y':
            if (run == 2) {
                if (!in.Digits(2, 2, v)) return false;
                // So "29" becomes 2029 and "30" becomes 1930.
                p.year = v <= 29 ? 2000 + v : 1900 + v;  // the invariant calendar's two-digit window
            } else if (!in.Digits(run >= 4 ? 4 : 1, run >= 4 ? static_cast<int>(run) : 4, p.year)) {
                return false;
            }
            break;
        case 'M':
            if (run >= 3) {
                if (!in.Name(MONTHS, run == 3, v)) return false;
                // Name gives a zero-based table index, hence the 1 added: "May" is found at index
                // 4 and stored as month 5.
                p.month = v + 1;
            } else if (!in.Digits(static_cast<int>(run), 2, p.month)) {
                return false;
            }
            break;
        case 'd':
            if (run >= 3) {
                if (!in.Name(DAYS, run == 3, v)) return false;
            } else if (!in.Digits(static_cast<int>(run), 2, p.day)) {
                return false;
            }
            break;
        case 'H':
            if (!in.Digits(static_cast<int>(std::min<size_t>(run, 2)), 2, p.hour)) return false;
            break;
        case 'h':
            if (!in.Digits(static_cast<int>(std::min<size_t>(run, 2)), 2, p.hour12)) return false;
            break;
        case 'm':
            if (!in.Digits(static_cast<int>(std::min<size_t>(run, 2)), 2, p.minute)) return false;
            break;
        case 's':
            if (!in.Digits(static_cast<int>(std::min<size_t>(run, 2)), 2, p.second)) return false;
            break;
        case 'f':
        case 'F': {
            if (run > 7) return false;
            std::string_view rest = in.Rest();
            int count = 0;
            while (count < static_cast<int>(run) && count < static_cast<int>(rest.size()) && rest[count] >= '0' &&
                   rest[count] <= '9')
                ++count;
            // f demands exactly as many digits as there are letters, F accepts fewer, even none.
            if (c == 'f' && count != static_cast<int>(run)) return false;
            int millis = 0;
            // Reads the first three digits as milliseconds, padding with zeros and dropping the
            // rest: "5" gives 500, "25" gives 250 and "1239" gives 123.
            for (int k = 0; k < 3; ++k) millis = millis * 10 + (k < count ? rest[k] - '0' : 0);
            p.millisecond = millis;
            in.Skip(static_cast<size_t>(count));
            break;
        }
        case 't': {
            std::string_view rest = in.Rest();
            // A single t looks at the first letter only, tt at both; Skip below consumes the same
            // number of bytes.
            if (StringExtension::StartsWithIgnoreCase(rest, run == 1 ? "A" : "AM")) {
                p.meridiem = 0;
            } else if (StringExtension::StartsWithIgnoreCase(rest, run == 1 ? "P" : "PM")) {
                p.meridiem = 1;
            } else {
                return false;
            }
            in.Skip(run == 1 ? 1 : 2);
            break;
        }
        case '\'':
        case '"': {
            size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) return false;
            for (char lit : format.substr(i + 1, close - i - 1))
                if (!in.Literal(lit)) return false;
            // The index already stands past the closing quote, so continue bypasses the i += run
            // at the end of the loop. The backslash case does the same for its two bytes.
            i = close + 1;
            continue;
        }
        case '\\':
            if (i + 1 >= format.size() || !in.Literal(format[i + 1])) return false;
            i += 2;
            continue;
        default:
            // Other pattern bytes, such as '-', ':', blanks or the T between date and time, must
            // appear in the text as they are, once for each repetition.
            for (size_t k = 0; k < run; ++k)
                if (!in.Literal(c)) return false;
            break;
        }
        i += run;
    }
    // Text left over after the pattern is used up makes the match fail.
    if (!in.AtEnd()) return false;
    if (p.hour12 >= 0) {
        if (p.hour12 < 1 || p.hour12 > 12) return false;
        // The remainder maps 12 to 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12
        // and 1 PM gives 13. Without tt the hour counts as morning. An hour read by h replaces one
        // read by H.
        p.hour = p.hour12 % 12 + (p.meridiem == 1 ? 12 : 0);
    } else if (p.meridiem == 1 && p.hour < 12) {
        p.hour += 12;
    }
    return true;
}

// Range checks come here because the scanner only limits the number of digits. The lower bounds of
// the time need no test, as scanned numbers carry no sign.
std::optional<DateTime> Compose(const DateParts& p) {
    using namespace std::chrono;
    if (p.year < 1 || p.year > 9999 || p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    year_month_day date{year{p.year}, month{static_cast<unsigned>(p.month)}, day{static_cast<unsigned>(p.day)}};
    // Rejects a month or day of 0 and days the month does not have, such as 30 February, with leap
    // years taken into account.
    if (!date.ok()) return std::nullopt;
    return local_days{date} + hours{p.hour} + minutes{p.minute} + seconds{p.second} + milliseconds{p.millisecond};
}

}  // namespace

std::string StringExtension::UppercaseFirst(std::string_view text) {
    // Utf8::ToUpper is overloaded for texts and code points; the lambda picks the code point
    // version and converts to the plain function pointer MapFirst takes.
    return MapFirst(text, [](char32_t c) { return Utf8::ToUpper(c); });
}

std::string StringExtension::LowercaseFirst(std::string_view text) {
    return MapFirst(text, [](char32_t c) { return Utf8::ToLower(c); });
}

std::string StringExtension::FormatOrKeep(std::string_view text, std::span<const std::string> args) {
    if (text.empty()) return std::string(text);
    // The platform's composite format fails as a whole on any malformed item; a failed format
    // gives the text back unchanged, so it is checked fully before anything is written.
    std::string out;
    // Each early return drops what was collected in out and hands back the original text.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '}') {
            // A doubled brace stands for one literal brace; the extra ++i steps over its second
            // half.
            if (i + 1 < text.size() && text[i + 1] == c) {
                out += c;
                ++i;
                continue;
            }
            if (c == '}') return std::string(text);
            size_t j = i + 1;
            size_t index = 0;
            while (j < text.size() && text[j] == ' ') ++j;
            // At most nine digits are read, so index cannot overflow. A tenth digit is left
            // standing where '}' is expected and makes the format fail.
            const size_t digitsAt = j;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - digitsAt < 9) index = index * 10 + static_cast<size_t>(text[j++] - '0');
            while (j < text.size() && text[j] == ' ') ++j;
            if (j == digitsAt || j >= text.size() || text[j] != '}' || index >= args.size()) return std::string(text);
            out += args[index];
            // Moves to the closing brace, and the loop's own ++i then steps past it. With the
            // argument "x", "a{0}b" becomes "axb".
            i = j;
            continue;
        }
        out += c;
    }
    return out;
}

std::string StringExtension::Append(std::string_view text, std::string_view appendStr) {
    std::string out(text);
    out.append(appendStr);
    return out;
}

std::string StringExtension::Join(std::string_view text, std::string_view target, std::string_view split) {
    std::string out(text);
    out.append(split);
    out.append(target);
    return out;
}

bool StringExtension::EqualsIgnoreCase(std::string_view text, std::string_view target) {
    return Utf8::ToLower(text) == Utf8::ToLower(target);
}

bool StringExtension::StartsWithIgnoreCase(std::string_view text, std::string_view target) {
    return Utf8::ToLower(text).starts_with(Utf8::ToLower(target));
}

bool StringExtension::EndsWithIgnoreCase(std::string_view text, std::string_view target) {
    return Utf8::ToLower(text).ends_with(Utf8::ToLower(target));
}

std::string StringExtension::ReplaceIgnoreCase(std::string_view text, std::string_view oldValue, std::string_view newValue) {
    std::string out(text);
    if (oldValue.empty()) return out;
    // Only the two uniform spellings are searched: with oldValue "foo" and newValue "x", "Foo FOO
    // foo" becomes "Foo x x".
    ReplaceAll(out, Utf8::ToUpper(oldValue), newValue);
    ReplaceAll(out, Utf8::ToLower(oldValue), newValue);
    return out;
}

std::string_view StringExtension::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int StringExtension::ToInt(std::string_view text, int defaultValue) {
    std::string_view s = Trim(text);
    // from_chars reads a leading minus but not a plus, so the plus is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole trimmed text: "12a", a lone "+" and a value beyond the int
    // range all give defaultValue.
    return !s.empty() && error == std::errc() && end == s.data() + s.size() ? value : defaultValue;
}

float StringExtension::ToFloat(std::string_view text, float defaultValue) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The platform's own names of the specials; the C library's spellings ("inf") are no numbers there.
    if (s == "Infinity") return negative ? -INFINITY : INFINITY;
    if (s == "NaN") return NAN;
    // from_chars would itself accept a minus, "inf" and "nan". Requiring a digit or a point here
    // keeps out a second sign, as in "--1", and those spellings.
    if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return defaultValue;
    float value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return defaultValue;
    // The sign was taken off above, so "-2e3" is read as 2000 and negated here.
    return negative ? -value : value;
}

std::optional<DateTime> StringExtension::ParseDateTime(std::string_view text, std::string_view dateFormat) {
    // Without this check an empty text would match an empty pattern and yield the default date of
    // DateParts.
    if (dateFormat.empty()) return std::nullopt;
    DateParts parts;
    if (!ParseExact(text, dateFormat, parts)) return std::nullopt;
    return Compose(parts);
}

bool StringExtension::IsDateTime(std::string_view text, std::string_view dateFormat) {
    // Since Compose takes part too, a text that fits the pattern but names no real date, such as
    // 30 February, gives false.
    return ParseDateTime(text, dateFormat).has_value();
}

DateTime StringExtension::ToDateTime(std::string_view text, DateTime defaultValue) {
    static constexpr std::string_view FORMATS[] = {
        "yyyy-M-d H:m:s.FFFFFFF", "yyyy-M-dTH:m:s.FFFFFFF", "yyyy/M/d H:m:s.FFFFFFF",
        "yyyy-M-d H:m",           "yyyy-M-dTH:m",           "yyyy/M/d H:m",
        "yyyy-M-d",               "yyyy/M/d",               "M/d/yyyy H:m:s.FFFFFFF",
        "M/d/yyyy H:m",           "M/d/yyyy",
    };
    std::string_view s = Trim(text);
    // The first pattern that fits wins. "5/1/2024" fails the year-first patterns for lack of a
    // four-digit year and is read by "M/d/yyyy" as 1 May.
    for (std::string_view format : FORMATS) {
        // "s.FFFFFFF" also takes a time without fractions: the point is then optional too.
        if (auto parsed = ParseDateTime(s, format)) return *parsed;
        if (format.ends_with(".FFFFFFF")) {
            // Eight is the length of ".FFFFFFF" with its point, so "yyyy-M-d H:m:s" is what gets
            // tried.
            if (auto parsed = ParseDateTime(s, format.substr(0, format.size() - 8))) return *parsed;
        }
    }
    return defaultValue;
}

std::string StringExtension::Reverse(std::string_view text) {
    // Collects views of the units first and then copies them from back to front, so the bytes
    // inside a character keep their order.
    std::vector<std::string_view> units;
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8::UnitAt(text, i).length;
        units.push_back(text.substr(i, length));
        i += length;
    }
    std::string out;
    out.reserve(text.size());
    for (auto it = units.rbegin(); it != units.rend(); ++it) out.append(*it);
    return out;
}

bool StringExtension::Match(std::string_view text, std::string_view pattern) {
    // The expression is compiled anew on each call, which is costly in a loop. The search accepts
    // a partial match, so a pattern for the whole text needs ^ and $.
    std::regex expression{std::string(pattern), std::regex::ECMAScript};
    return std::regex_search(text.begin(), text.end(), expression);
}

// The pieces are views into text, which must outlive them. "a,,b" split at "," gives "a", "" and
// "b", or just "a" and "b" with RemoveEmptyEntries.
std::vector<std::string_view> StringExtension::Split(std::string_view text, std::string_view separators,
                                                     SplitOptions options) {
    std::vector<std::string_view> pieces;
    // Compares whole units, so a multi-byte separator cannot match on just one of its bytes. With
    // no separators the text stays in one piece.
    auto isSeparator = [&](std::string_view unit) {
        for (size_t k = 0; k < separators.size();) {
            size_t length = Utf8::UnitAt(separators, k).length;
            if (separators.substr(k, length) == unit) return true;
            k += length;
        }
        return false;
    };
    size_t start = 0;
    auto add = [&](size_t end) {
        if (options == SplitOptions::None || end > start) pieces.push_back(text.substr(start, end - start));
    };
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8::UnitAt(text, i).length;
        if (isSeparator(text.substr(i, length))) {
            // add reads start by reference, so the piece must be stored before start moves past
            // the separator.
            add(i);
            start = i + length;
        }
        i += length;
    }
    // The last piece has no separator after it. With None, an empty text therefore still gives one
    // empty piece.
    add(text.size());
    return pieces;
}

std::string StringExtension::Cut(std::string_view text, int length) {
    // Must come before the cast, which would turn a negative length into a huge count.
    if (length <= 0) return {};
    return std::string(text.substr(0, Utf8::OffsetOf(text, static_cast<size_t>(length))));
}

std::string StringExtension::CutLast(std::string_view text, int length) {
    if (length <= 0) return {};
    const size_t count = Utf8::Count(text);
    // Keeps the subtraction below from wrapping around. For "abcde" and 2, the count is 5 and the
    // cut starts at character 3, giving "de".
    if (static_cast<size_t>(length) >= count) return std::string(text);
    return std::string(text.substr(Utf8::OffsetOf(text, count - static_cast<size_t>(length))));
}

bool StringExtension::HasChinese(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Utf8::Unit unit = Utf8::UnitAt(text, i);
        // Both ends of the range belong to it. Kana such as U+3042 lie outside and do not count;
        // malformed units are stepped over.
        if (unit.valid && unit.codePoint >= 0x4E00 && unit.codePoint <= 0x9FA5) return true;
        i += unit.length;
    }
    return false;
}

void StringExtension::RemoveAll(std::string& text, std::string_view target) { ReplaceAll(text, target, ""); }

// Length decides first, so "b" sorts before "aa". Only byte-identical texts compare as 0, which
// gives sorted containers a consistent order.
int StringLengthComparer::Compare(std::string_view x, std::string_view y) {
    const size_t lx = Utf8::Count(x), ly = Utf8::Count(y);
    if (lx != ly) return lx < ly ? -1 : 1;
    // Byte order of UTF-8 is code point order.
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int StringLengthComparer::Compare(const std::string* x, const std::string* y) {
    // If at least one pointer is null, two nulls are equal and the present text is the greater
    // one.
    if (!x || !y) return x == y ? 0 : (x ? 1 : -1);
    return Compare(std::string_view(*x), std::string_view(*y));
}

}  // namespace BaseFramework
