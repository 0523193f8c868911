#include "engine/platform/Window.h"

#include <SDL.h>
#include "engine/platform/GlApi.h"

#ifndef SIEGEWORKS_GLES
#include <dlfcn.h>
#include <link.h>
#endif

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

}  // namespace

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
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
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

uint32_t Window::GetId() const { return SDL_GetWindowID(_window); }

bool Window::SetFullscreen(bool on) {
    // The desktop's own mode: no change of the display's resolution, the picture fills the screen.
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        EngineLog::Warning(std::string("[Window] cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
        return false;
    }
    return true;
}

bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED) != 0; }

const char* Window::GetDriverName() const { return SDL_GetCurrentVideoDriver(); }

}  // namespace engine
