#pragma once
#include <charconv>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace BaseFramework {

/// Default text of a value, as format placeholders show it: shortest round-trip numbers,
/// "True"/"False" for truth values.
inline std::string ToText(std::string_view s) { return std::string(s); }
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string ToText(bool b) { return b ? "True" : "False"; }
template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T v) {
    return std::to_string(v);
}
inline std::string ToText(char c) { return std::string(1, c); }
template <std::floating_point T>
std::string ToText(T v) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}
template <typename T>
    requires requires(const T& t) { t.ToString(); }
std::string ToText(const T& v) {
    return v.ToString();
}

/// Fills positional placeholders {0}, {1}, … of `format` from `args`; "{{" and "}}" are braces.
/// A placeholder beyond the list, or a malformed one, is kept as written.
std::string FormatText(std::string_view format, std::span<const std::string> args);
/// FormatText written over `out`, whose room is kept: nothing is allocated while it fits.
void FormatTextTo(std::string& out, std::string_view format, std::span<const std::string_view> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::string texts[] = {ToText(args)..., std::string()};
    return FormatText(format, std::span<const std::string>(texts, sizeof...(Args)));
}

}  // namespace BaseFramework
