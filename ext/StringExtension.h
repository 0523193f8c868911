#pragma once
#include <charconv>
#include <chrono>
#include <concepts>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/log/Text.h"
#include "ext/ExtText.h"

namespace BaseFramework {

/// A date and time of day without a zone, to the millisecond.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

/// Whether SplitTo keeps the empty pieces between adjacent separators.
enum class SplitOptions { None, RemoveEmptyEntries };

/// The framework's text helpers (the game's number-text helpers are ::StringExtension). Texts
/// are UTF-8; lengths, positions and "the first character" count whole characters, so no
/// operation ever cuts a character in two. An absent text is the empty text.
class StringExtension {
public:
    StringExtension() = delete;

    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    static bool IsNullOrEmpty(const std::string* text) { return !text || text->empty(); }
    static bool IsNotNullAndEmpty(std::string_view text) { return !text.empty(); }
    static bool IsNotNullAndEmpty(const std::string* text) { return !IsNullOrEmpty(text); }
    static bool Any(std::string_view text) { return !text.empty(); }
    static bool Any(const std::string* text) { return !IsNullOrEmpty(text); }

    /// The first character in upper case, the rest unchanged.
    static std::string UppercaseFirst(std::string_view text);
    /// The first character in lower case, the rest unchanged.
    static std::string LowercaseFirst(std::string_view text);

    /// The composite format of text ({0}, {1}, … and "{{", "}}"); an empty text, no arguments
    /// or a format that fails (a stray brace, an index past the arguments, an alignment or
    /// format component) give text unchanged.
    template <typename... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(text);
        } else {
            const std::string texts[] = {ExtText(args)...};
            return FormatOrKeep(text, texts);
        }
    }
    /// text followed by appendStr (the platform's string builder is a std::string here).
    static std::string Append(std::string_view text, std::string_view appendStr);
    /// text followed by the formatted appendFormat.
    template <typename... Args>
    static std::string AppendFormat(std::string_view text, std::string_view appendFormat, const Args&... args) {
        return std::string(text) + Format(appendFormat, args...);
    }

    /// prefix + text; a value's text form for other types; a null pointer leaves text unchanged.
    template <typename T>
    static std::string AddPrefix(std::string_view text, const T& prefix) {
        return ValueText(prefix) + std::string(text);
    }
    /// text + suffix; a value's text form for other types; a null pointer leaves text unchanged.
    template <typename T>
    static std::string AddSuffix(std::string_view text, const T& suffix) {
        return std::string(text) + ValueText(suffix);
    }
    /// text + split + target.
    static std::string Join(std::string_view text, std::string_view target, std::string_view split = "");

    /// Compare the lower-case forms.
    static bool EqualsIgnoreCase(std::string_view text, std::string_view target);
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view target);
    static bool EndsWithIgnoreCase(std::string_view text, std::string_view target);
    /// Replaces the all-upper-case, then the all-lower-case form of oldValue by newValue
    /// (mixed-case occurrences stay); an empty oldValue leaves text unchanged.
    static std::string ReplaceIgnoreCase(std::string_view text, std::string_view oldValue, std::string_view newValue);

    /// The whole text (blanks around it allowed) as a decimal integer, or defaultValue.
    static int ToInt(std::string_view text, int defaultValue = 0);
    /// The whole text as a float ("1.5", "-2e3", "Infinity", "NaN"), or defaultValue (also when
    /// the value is beyond the float range).
    static float ToFloat(std::string_view text, float defaultValue = 0);

    /// Whether text parses exactly in dateFormat (custom date patterns: yyyy yy MMMM MMM MM M
    /// dddd ddd dd d HH H hh h mm m ss s f… F… tt, quoted literals, backslash escapes;
    /// culture-independent).
    static bool IsDateTime(std::string_view text, std::string_view dateFormat);
    /// text parsed exactly in dateFormat, or none.
    static std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view dateFormat);
    /// text parsed as a date ("2024-05-01", "2024/5/1 13:04:05.250", "2024-05-01T13:04",
    /// "5/1/2024 13:04:05"), or defaultValue.
    static DateTime ToDateTime(std::string_view text, DateTime defaultValue);

    /// The characters in reverse order.
    static std::string Reverse(std::string_view text);
    /// Whether the regular expression (ECMAScript) matches anywhere in text; it works on the
    /// text's bytes. A malformed pattern throws std::regex_error.
    static bool Match(std::string_view text, std::string_view pattern);

    /// The pieces between any of the separator characters, each converted to T (a text, a
    /// number, a truth value); a piece that does not convert throws std::invalid_argument.
    template <typename T>
    static std::vector<T> SplitTo(std::string_view text, std::string_view separators,
                                  SplitOptions options = SplitOptions::None) {
        std::vector<T> out;
        for (std::string_view piece : Split(text, separators, options)) out.push_back(Convert<T>(piece));
        return out;
    }
    /// The raw pieces of SplitTo.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separators,
                                               SplitOptions options = SplitOptions::None);

    /// The first min(length, characters) characters; empty for a negative length.
    static std::string Cut(std::string_view text, int length);
    /// The last min(length, characters) characters; empty for a negative length.
    static std::string CutLast(std::string_view text, int length);
    /// Whether the text holds a CJK unified ideograph of U+4E00..U+9FA5.
    static bool HasChinese(std::string_view text);
    /// text with every occurrence of each target removed, targets in order (empty ones skipped).
    template <typename... Targets>
    static std::string RemoveString(std::string_view text, const Targets&... targets) {
        std::string out(text);
        (RemoveAll(out, std::string_view(targets)), ...);
        return out;
    }

private:
    // A text as it stands, any other value in its text form, nothing for a null pointer.
    template <typename T>
    static std::string ValueText(const T& value) {
        if constexpr (std::is_pointer_v<T>) {
            if (!value) return {};
            if constexpr (std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
                return std::string(value);
            } else {
                return ValueText(*value);
            }
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else {
            return ExtText(value);
        }
    }
    static std::string FormatOrKeep(std::string_view text, std::span<const std::string> args);
    static void RemoveAll(std::string& text, std::string_view target);
    template <typename T>
    static T Convert(std::string_view piece) {
        if constexpr (std::is_same_v<T, std::string>) {
            return std::string(piece);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (EqualsIgnoreCase(Trim(piece), "true")) return true;
            if (EqualsIgnoreCase(Trim(piece), "false")) return false;
            throw std::invalid_argument("not a truth value: \"" + std::string(piece) + "\"");
        } else if constexpr (std::is_arithmetic_v<T>) {
            std::string_view s = Trim(piece);
            if (!s.empty() && s.front() == '+') s.remove_prefix(1);
            T value{};
            auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
            if (s.empty() || error != std::errc() || end != s.data() + s.size())
                throw std::invalid_argument("not a number: \"" + std::string(piece) + "\"");
            return value;
        } else {
            static_assert(std::is_constructible_v<T, std::string_view>, "SplitTo: no conversion from text");
            return T(piece);
        }
    }
    static std::string_view Trim(std::string_view text);
};

/// Orders texts by length (characters), shorter first, equal lengths by code point; an absent
/// text sorts before a present one.
struct StringLengthComparer {
    /// Negative, zero or positive, as x sorts before, with or after y.
    static int Compare(const std::string* x, const std::string* y);
    static int Compare(std::string_view x, std::string_view y);
    /// For sorted containers and std::sort.
    bool operator()(std::string_view x, std::string_view y) const { return Compare(x, y) < 0; }
};

}  // namespace BaseFramework
