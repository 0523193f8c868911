#pragma once

namespace engine {

/// The size of the picture the game draws into, in pixels (the window's drawable, or the headless
/// runner's chosen size). Screen coordinates have their origin at the bottom-left corner.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    /// Set by the runner when the drawable changes size; values below 1 are taken as 1.
    static void SetSize(int width, int height);

private:
    static inline int _width = 540;
    static inline int _height = 960;
};

}  // namespace engine
