#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/platform/GlApi.h"

#ifndef SIEGEWORKS_GLES
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"

namespace engine {
namespace {

constexpr const char* NO_DISPLAY =
    "siegeworks: no display to open a window on; run with --headless, or set SDL_VIDEODRIVER=offscreen "
    "to draw without one";

// SDL quietly falls back to its offscreen or dummy driver when no display server answers; a player
// who asked for a window would then get an invisible game, so that counts as having no display
// unless the driver was chosen on purpose.
bool IsHeadlessDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool DriverChosenOnPurpose(const char* driver) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && driver && SDL_strcasecmp(wanted, driver) == 0;
}

// Drivers that say how much video memory they have do so through a vendor extension; the
// others (software renderers among them) leave it unknown.
int VideoMemoryMegabytes() {
#ifdef SIEGEWORKS_GLES
    return 0;  // a page is never told
#else
    constexpr GLenum DEDICATED_VIDMEM_NVX = 0x9047;  // kB
    constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;  // kB, first of four
    GLint kilobytes[4] = {};
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        glGetIntegerv(DEDICATED_VIDMEM_NVX, kilobytes);
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        glGetIntegerv(TEXTURE_FREE_MEMORY_ATI, kilobytes);
    }
    return kilobytes[0] / 1024;
#endif
}

// A remembered corner is kept only while it lies on a display's usable area, so that the window
// never opens out of reach; the size is then fitted to that display (or to the first one).
void PlaceOnDisplay(const WindowOptions& options, int& width, int& height, int& x, int& y) {
    int display = 0;
    SDL_Rect usable{};
    if (options.position) {
        const SDL_Point corner{options.position->first, options.position->second};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                display = i;
                x = corner.x;
                y = corner.y;
                break;
            }
        }
    }
    if (options.fitDisplay && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
        Window::FitToArea(width, height, usable.w, usable.h);
        // A kept corner with the fitted size must still leave the window on its display.
        if (x != static_cast<int>(SDL_WINDOWPOS_CENTERED)) {
            x = std::min(x, usable.x + usable.w - width);
            y = std::min(y, usable.y + usable.h - height);
        } else {
            // Centred across, and a quarter of the spare rows above: the window manager hangs its
            // title bar above the corner asked for, and plain centring left the bottom off screen.
            x = usable.x + (usable.w - width) / 2;
            y = usable.y + (usable.h - height) / 4;
        }
    }
}

// Whether an X11 window manager runs: it names its check window on the root window. SDL asks
// the manager for full screen and then reports the screen's size at once, so without one the
// game would lay itself out for the screen inside a window that never grew. SDL loads the X
// library itself; it is looked up in the process, never loaded here.
bool X11WindowManagerRuns([[maybe_unused]] SDL_Window* window) {
#ifdef SIEGEWORKS_GLES
    return true;  // a page's canvas: the browser manages full screen
#else
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using DefaultRoot = ::Window (*)(Display*);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(dlsym(x11, "XInternAtom"));
    auto property = reinterpret_cast<GetProperty>(dlsym(x11, "XGetWindowProperty"));
    auto root = reinterpret_cast<DefaultRoot>(dlsym(x11, "XDefaultRootWindow"));
    auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    bool runs = true;
    if (intern && property && root && release) {
        Display* display = info.info.x11.display;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        runs = check != 0 && property(display, root(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                      &after, &data) == Success && count == 1;
        if (data) release(data);
    }
    dlclose(x11);
    return runs;
#endif
}

}  // namespace

void Window::FitToArea(int& width, int& height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0) return;
    const double scale = std::min({1.0, static_cast<double>(MAX_SHARE_OF_HEIGHT) * usableHeight / height, static_cast<double>(usableWidth) / width});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // Without any display server named and no driver chosen, say so at once: probing would
    // only add the libraries' own complaints to the one line the player needs.
#ifndef SIEGEWORKS_GLES
    auto set = [](const char* name) { const char* v = std::getenv(name); return v && *v; };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = NO_DISPLAY;
        return nullptr;
    }
#endif
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        EngineLog::Warning(std::string("[Window] video: ") + SDL_GetError());
        error = NO_DISPLAY;
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessDriver(driver) && !DriverChosenOnPurpose(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = NO_DISPLAY;
        return nullptr;
    }

    std::unique_ptr<Window> window(new Window());
#ifdef SIEGEWORKS_GLES
    // The page's canvas: WebGL2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int width = options.width, height = options.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if ((options.fitDisplay || options.position) && !IsHeadlessDriver(driver)) PlaceOnDisplay(options, width, height, x, y);
    window->_window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
    if (!window->_window) {
        EngineLog::Warning(std::string("[Window] create: ") + SDL_GetError());
        error = NO_DISPLAY;
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
#ifdef SIEGEWORKS_GLES
        error = std::string("siegeworks: this browser offers no WebGL2 context (") + SDL_GetError() + ")";
#else
        error = std::string("siegeworks: this display offers no OpenGL 3.3 core context (") + SDL_GetError() +
                "); run with --headless, or set SDL_VIDEODRIVER=offscreen to draw with Mesa's software renderer";
#endif
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
#ifndef SIEGEWORKS_GLES
    if (epoxy_gl_version() < 33) {
        error = "siegeworks: the OpenGL context is older than 3.3; run with --headless";
        return nullptr;
    }
    // The GL driver's libraries stay mapped until exit: unloading them at shutdown gains
    // nothing, and keeps the leak checker from naming the blocks the driver keeps till the end.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
    SystemInfo::SetGraphicsDevice(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), VideoMemoryMegabytes());
    EngineLog::Plain(std::string("[Window] ") + (driver ? driver : "?") + ", " +
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
                     reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return window;
}

Window::~Window() {
    if (_context) SystemInfo::SetGraphicsDevice({}, 0);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

bool Window::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void Window::GetDrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void Window::GetWindowSize(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

// The window manager places a window by its frame's corner, while SDL reports the drawing area's:
// handing that back unchanged would open each run lower by the title bar.
void Window::GetPosition(int& x, int& y) const {
    SDL_GetWindowPosition(_window, &x, &y);
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(_window, &top, &left, nullptr, nullptr) == 0) {
        x -= left;
        y -= top;
    }
}

uint32_t Window::GetId() const { return SDL_GetWindowID(_window); }

bool Window::SetFullscreen(bool on) {
    if (on == IsFullscreen()) return true;
    // With no window manager to grant it, full screen is a borderless window over the display,
    // moved and sized by the game itself; leaving it puts the window back where it was.
    if (on ? !X11WindowManagerRuns(_window) : _coversDisplay) {
        SDL_Rect display{};
        if (on && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) != 0) return false;
        if (on) {
            SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
            SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
        }
        const SDL_Rect to = on ? display : SDL_Rect{_windowed.x, _windowed.y, _windowed.w, _windowed.h};
        SDL_SetWindowBordered(_window, on ? SDL_FALSE : SDL_TRUE);
        SDL_SetWindowPosition(_window, to.x, to.y);
        SDL_SetWindowSize(_window, to.w, to.h);
        _coversDisplay = on;
        return true;
    }
    // The desktop's own mode: no change of the display's resolution, the picture fills the screen.
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        EngineLog::Warning(std::string("[Window] cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
        return false;
    }
    return true;
}

bool Window::IsFullscreen() const {
    return _coversDisplay || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0; }

const char* Window::GetDriverName() const { return SDL_GetCurrentVideoDriver(); }

}  // namespace engine
