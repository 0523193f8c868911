#pragma once
#include <optional>
#include <string_view>

#include "engine/math/Math.h"

namespace BaseFramework {

/// Operations on colours (r, g, b, a in 0..1).
class ColorExtension {
public:
    ColorExtension() = delete;
    static constexpr const char* TAG = "ColorExtension";

    static engine::Color NewR(engine::Color c, float r) { return {r, c.g, c.b, c.a}; }
    static engine::Color NewG(engine::Color c, float g) { return {c.r, g, c.b, c.a}; }
    static engine::Color NewB(engine::Color c, float b) { return {c.r, c.g, b, c.a}; }
    static engine::Color NewA(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
    /// The colour with its alpha moved towards a by t (clamped to 0..1).
    static engine::Color Fade(engine::Color c, float a, float t);
    /// Every channel moved from `from` towards `to` by t (clamped to 0..1).
    static engine::Color Tint(engine::Color from, engine::Color to, float t);
    /// "0x…" (either case) becomes "#…", a text without a leading "#" gets one, and the result
    /// is read as an HTML colour; on failure "{0} parse to color failed!" and defaultValue.
    static engine::Color ToColor(std::string_view text, engine::Color defaultValue = engine::Color());
    /// An HTML colour text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; none otherwise.
    static std::optional<engine::Color> ParseHtmlColor(std::string_view text);
};

}  // namespace BaseFramework
