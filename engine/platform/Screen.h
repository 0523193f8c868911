#pragma once
#include <string_view>

#include "engine/math/Rect.h"

namespace engine {

/// Which way up the picture is held. A desktop window has no sensor: its aspect decides.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Pixels kept clear at each edge of the picture (a notch, rounded corners, a status bar).
struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

/// The size of the picture the game draws into, in pixels (the window's drawable, or the headless
/// runner's chosen size). Screen coordinates have their origin at the bottom-left corner.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    /// Set by the runner when the drawable changes size; values below 1 are taken as 1.
    static void SetSize(int width, int height);

    /// The part of the picture that no notch or rounded corner covers, in screen pixels: the whole
    /// picture unless insets are set. Insets wider than the picture leave an empty area at its middle.
    static Rect SafeArea();
    /// Insets the safe area follows from now on (the `--safe-area` setting); negatives count as 0.
    static void SetSafeAreaInsets(SafeAreaInsets insets);
    static SafeAreaInsets GetSafeAreaInsets() { return _insets; }
    /// Reads "LEFT,TOP,RIGHT,BOTTOM" in whole pixels, each 0 or more; false for anything else.
    static bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& out);

    /// The smallest scale a root canvas takes (screen pixels per canvas unit) while the picture is
    /// wide enough to hold its reference width at that scale: below it the game's smallest text
    /// would be too small to read. 0 (the default) lets canvases scale freely.
    static float SmallestUIScale() { return _smallestUIScale; }
    static void SetSmallestUIScale(float scale) { _smallestUIScale = scale > 0 ? scale : 0; }

    /// Landscape left when the picture is wider than tall, portrait otherwise (a square included).
    static ScreenOrientation Orientation();
    /// "Portrait", "PortraitUpsideDown", "LandscapeLeft" or "LandscapeRight".
    static const char* OrientationName(ScreenOrientation orientation);

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline SafeAreaInsets _insets;
    static inline float _smallestUIScale = 0;
};

}  // namespace engine
