#pragma once
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

/// How the window is opened.
struct WindowOptions {
    std::string title = "Siegeworks";
    int width = 540;    ///< window size in screen units (portrait by default)
    int height = 960;
    bool resizable = true;
    /// Shrinks the size, keeping its shape, to fit the display's usable area (FitToArea); not on
    /// the offscreen and dummy drivers, which have no real display to fit.
    bool fitDisplay = false;
    /// The window's top-left corner on the desktop; centred when absent or when that corner lies
    /// on no display's usable area (a display unplugged since).
    std::optional<std::pair<int, int>> position = std::nullopt;
};

/// An SDL window with an OpenGL 3.3 core context, current on the calling thread.
class Window {
public:
    /// Opens the window and its context; on failure returns nothing and sets `error` to one
    /// sentence for the player (no display, no GL 3.3).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    /// The share of the usable height a fitted window takes at most.
    static constexpr float MAX_SHARE_OF_HEIGHT = 0.9f;
    /// Shrinks width × height, keeping its shape, to at most MAX_SHARE_OF_HEIGHT of the usable
    /// height and the whole usable width; a size that fits stays as it is.
    static void FitToArea(int& width, int& height, int usableWidth, int usableHeight);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Presents the back buffer.
    void Swap();
    /// Vertical sync: 0 off, n > 0 waits for n refreshes; false when the driver refuses.
    bool SetSwapInterval(int interval);
    /// The size of the picture in pixels (differs from the window size on high-density screens).
    void GetDrawableSize(int& width, int& height) const;
    void GetWindowSize(int& width, int& height) const;
    /// The top-left corner of the window's frame on the desktop (as WindowOptions::position takes it).
    void GetPosition(int& x, int& y) const;
    uint32_t GetId() const;
    bool IsMinimized() const;
    /// Fills the screen (the desktop's resolution kept) or goes back to a window; false, with a
    /// warning in the log, when the video driver refuses. Without a window manager (bare X11) the
    /// window itself is made borderless and laid over the display, so that its size is real.
    bool SetFullscreen(bool on);
    bool IsFullscreen() const;
    /// The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    const char* GetDriverName() const;
    SDL_Window* GetNative() const { return _window; }

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _coversDisplay = false;          // full screen done by hand (no window manager)
    struct { int x, y, w, h; } _windowed{};  // where the window was before it covered the display
};

}  // namespace engine
