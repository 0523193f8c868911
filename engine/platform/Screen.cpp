/*
 * Keeps the picture's size and insets as shared static state and derives the safe rectangle and
 * the orientation from them on each call. The setters clamp what they store, so the readers can
 * count on a size of at least 1 and insets of at least 0.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <charconv>

namespace engine {

void Screen::SetSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

Rect Screen::SafeArea() {
    // Insets are kept as given and applied to the current size, so a window that is resized
    // keeps its notch where it was.
    float w = static_cast<float>(_width), h = static_cast<float>(_height);
    float left = std::min(static_cast<float>(_insets.left), w), right = std::min(static_cast<float>(_insets.right), w);
    float top = std::min(static_cast<float>(_insets.top), h), bottom = std::min(static_cast<float>(_insets.bottom), h);
    float width = w - left - right, height = h - top - bottom;
    // Overlapping insets share the width in proportion: width 100 with left 80 and right 60 gives
    // -40, so the empty area lands at 100 * 80 / 140, about 57. The divisor exceeds the width here
    // and so can't be 0.
    if (width < 0) {
        left = w * left / (left + right);
        width = 0;
    }
    if (height < 0) {
        bottom = h * bottom / (top + bottom);
        height = 0;
    }
    return {left, bottom, width, height};
}

void Screen::SetSafeAreaInsets(SafeAreaInsets insets) {
    _insets = {std::max(insets.left, 0), std::max(insets.top, 0), std::max(insets.right, 0),
               std::max(insets.bottom, 0)};
}

bool Screen::ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out) {
    int values[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != ',') return false;
            ++p;
        }
        if (p == end || *p < '0' || *p > '9') return false;  // no sign, no blanks
        auto [next, ec] = std::from_chars(p, end, values[i]);
        // A number too big for int leaves values[i] unset, so the error is tested first.
        if (ec != std::errc() || values[i] > 100000) return false;
        p = next;
    }
    // A fifth number or trailing blank fails here; `out` is written only once the whole text has
    // been accepted.
    if (p != end) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

ScreenOrientation Screen::Orientation() {
    return _width > _height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

const char* Screen::OrientationName(ScreenOrientation orientation) {
    switch (orientation) {
        case ScreenOrientation::Portrait: return "Portrait";
        case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
        case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
        case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    }
    return "Unknown";
}

}  // namespace engine
