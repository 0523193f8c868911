/*
 * Blends colours and reads them from text. ToColor brings a text into the form with a leading hash
 * and passes it to ParseHtmlColor, which looks up plain names in the NAMES table or reads hex
 * digits through HexDigit. A failed parse travels back as an empty optional, which ToColor turns
 * into a logged warning and the caller's default.
 */
#include "ext/ColorExtension.h"

#include <string>

#include "core/log/Log.h"
#include "core/util/Utf8.h"

namespace BaseFramework {

namespace {

// Names have to be lower case, because the lookup lowers only the text it is given before
// comparing.
struct NamedColor {
    std::string_view name;
    engine::Color color;
};

// The names an HTML colour text may use, as content authors know them.
constexpr NamedColor NAMES[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

// Gives 0 to 15 for either case, and -1 as the mark by which ParseHtmlColor rejects the whole
// text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

engine::Color ColorExtension::Fade(engine::Color c, float a, float t) {
    // Only t is clamped: a is taken as given, so the result can leave 0..1 if a does.
    return NewA(c, engine::Lerp(c.a, a, engine::Clamp01(t)));
}

engine::Color ColorExtension::Tint(engine::Color from, engine::Color to, float t) {
    return engine::Color::Lerp(from, to, engine::Clamp01(t));
}

std::optional<engine::Color> ColorExtension::ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() != '#') {
        const std::string lower = Utf8::ToLower(text);
        for (const auto& named : NAMES)
            if (lower == named.name) return named.color;
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    int values[8];
    // The bound of 8 keeps long texts from running past values; their length is then refused by
    // the switch.
    for (size_t i = 0; i < digits.size() && i < 8; ++i)
        if ((values[i] = HexDigit(digits[i])) < 0) return std::nullopt;
    switch (digits.size()) {
    case 3:
    case 4: {  // one digit per channel stands for the digit twice
        float ch[4] = {1, 1, 1, 1};
        // Multiplying by 17 doubles the digit: 8 becomes 136, the same as 0x88, and f becomes 255.
        // With three digits, alpha keeps its initial 1.
        for (size_t i = 0; i < digits.size(); ++i) ch[i] = values[i] * 17 / 255.0f;
        return engine::Color(ch[0], ch[1], ch[2], ch[3]);
    }
    case 6:
    case 8: {
        float ch[4] = {1, 1, 1, 1};
        // Two digits form one byte, so "80" gives 8 * 16 + 0 = 128. Six digits fill three channels
        // and leave alpha at 1.
        for (size_t i = 0; i < digits.size() / 2; ++i) ch[i] = (values[2 * i] * 16 + values[2 * i + 1]) / 255.0f;
        return engine::Color(ch[0], ch[1], ch[2], ch[3]);
    }
    default:
        return std::nullopt;
    }
}

engine::Color ColorExtension::ToColor(std::string_view text, engine::Color defaultValue) {
    std::string html;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        html = "#" + std::string(text.substr(2));
    } else if (!text.empty() && text.front() == '#') {
        html = std::string(text);
    } else {
        // An empty text becomes a lone "#", which has no digits and so ends in the warning and
        // defaultValue.
        html = "#" + std::string(text);
    }
    // A colour name gets a hash sign like any other text, and so is no colour here.
    if (auto color = ParseHtmlColor(html)) return *color;
    Log::W(TAG, "{0} parse to color failed!", std::string(text));
    return defaultValue;
}

}  // namespace BaseFramework
