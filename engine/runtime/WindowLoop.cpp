#include "engine/runtime/WindowLoop.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
using SteadyClock = std::chrono::steady_clock;

double Seconds(SteadyClock::duration d) { return std::chrono::duration<double>(d).count(); }

// When vertical sync is asked for but the driver cannot give it (offscreen), frames are held
// to this rate rather than spinning.
constexpr int FALLBACK_FRAME_RATE = 60;
// How long a minimised window sleeps between looks at its events.
constexpr double MINIMISED_WAIT = 0.1;

// Events of a player at the window: they keep it out of its idle pace.
bool IsPlayerInput(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERAXISMOTION: return true;
        default: return false;
    }
}

void WaitOnTheThread(const std::function<double()>& clock, double until, bool orWindowEvent) {
    double left = until - clock();
    if (left <= 0) return;
    if (orWindowEvent) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000)));
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}
}  // namespace

WindowLoop::WindowLoop(Window& window, World& world, InputState& input, Renderer& renderer)
    : _window(window), _world(world), _input(input), _renderer(renderer) {}

WindowLoop::~WindowLoop() { AudioEngine::Close(); }

void WindowLoop::Init(const WindowLoopOptions& options) {
    _options = options;
    _world.SetRendering(true);
    AudioEngine::Open(options.mute);
    RefreshScreenSize();
}

void WindowLoop::RefreshScreenSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    _window.GetDrawableSize(dw, dh);
    _window.GetWindowSize(ww, wh);
    const GameArea area = GameArea::Fit(dw, dh, _options.widestAspect, _options.narrowestWidth);
    Screen::SetSize(area.width, area.height);
    _input.SetScreen(dw, dh, ww > 0 ? static_cast<float>(dw) / ww : 1.0f, wh > 0 ? static_cast<float>(dh) / wh : 1.0f);
    _input.SetGameArea(area.x, area.y, area.width, area.height);
    _renderer.SetPlacement(area, dw, dh);
}

bool WindowLoop::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            _quit = true;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == _window.GetId()) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _policy.SetFocused(true, Now());
                    _world.PostAppEvent(AppEvent::FocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _policy.SetFocused(false, Now());
                    _world.PostAppEvent(AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (!_policy.IsHidden()) {
                        _policy.SetHidden(true, Now());
                        _world.PostAppEvent(AppEvent::Pause);
                        AudioEngine::Get().SetPaused(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (_policy.IsHidden()) {
                        _policy.SetHidden(false, Now());
                        _world.PostAppEvent(AppEvent::Resume);
                        AudioEngine::Get().SetPaused(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: RefreshScreenSize(); break;
                case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
                default: break;
            }
        }
        if (IsPlayerInput(e.type)) _policy.NoteInput(Now());
        _input.HandleEvent(e);
    }
    if (Application::IsQuitRequested()) _quit = true;
    return !_quit;
}

void WindowLoop::StartClock() {
    // Both come from the options so that a test can run the loop on a clock of its own.
    if (!_options.clock) _options.clock = [start = SteadyClock::now()] { return Seconds(SteadyClock::now() - start); };
    if (!_options.waitUntil) {
        _options.waitUntil = [clock = _options.clock](double until, bool orWindowEvent) {
            WaitOnTheThread(clock, until, orWindowEvent);
        };
    }
    _world.GetClock().SetRealTimeSource(_options.clock);
    _policy = FramePolicy(_options.idle, _options.clock());
    _last = _options.clock();
    _clockStarted = true;
}

bool WindowLoop::RunOneFrame(const std::function<void(float)>& step) {
    if (!_clockStarted) StartClock();
    if (!PumpEvents()) return false;
    // The page's owner paces the frames (its animation frames stop while it is hidden), so a
    // hidden page only tells the game once, as a minimised window does.
    const bool hidden = _policy.IsHidden();
    _world.SetRendering(!hidden);
    const double now = _options.clock();
    const auto dt = static_cast<float>(now - _last);
    _last = now;
    if (hidden && _hiddenStepped) return true;
    _hiddenStepped = hidden;
    step(hidden ? 0.0f : dt);
    return true;
}

int WindowLoop::Run(const std::function<void(float)>& step) {
    if (!_options.screenshotFile.empty()) return RunScreenshot(step);
    StartClock();
    const std::function<double()>& clock = _options.clock;
    double last = _last;
    while (PumpEvents()) {
        if (_policy.IsHidden()) {
            // Deliver the pause to the game once (the frame draws nothing), then sleep on the
            // event queue until the window comes back.
            _world.SetRendering(false);
            step(0.0f);
            while (_policy.IsHidden() && !_quit) {
                _options.waitUntil(clock() + MINIMISED_WAIT, true);
                PumpEvents();
            }
            _world.SetRendering(true);
            last = clock();
            continue;
        }

        int vsync = Application::vSyncCount();
        if (vsync != _swapInterval) {
            _swapInterval = vsync;
            _swapIntervalWorks = _window.SetSwapInterval(vsync) || vsync == 0;
        }
        double now = clock();
        auto dt = static_cast<float>(now - last);
        last = now;
        step(dt);
        _window.Swap();

        int fps = Application::targetFrameRate();
        if (vsync > 0 && _swapIntervalWorks) fps = 0;  // the swap already waited
        if (vsync > 0 && !_swapIntervalWorks && fps <= 0) fps = FALLBACK_FRAME_RATE / vsync;
        const double interval = fps > 0 ? 1.0 / fps : 0;
        // An idle wait is long; input ends it, so that the next frame answers the player at once
        // and the frames after it are at the game's pace again.
        FramePolicy::Wait wait = _policy.After(now, interval, clock());
        while (wait.until > clock()) {
            _options.waitUntil(wait.until, wait.wakeOnEvents);
            if (!wait.wakeOnEvents || !PumpEvents() || _policy.IsHidden()) break;
            wait = _policy.After(now, interval, clock());
        }
    }
    return 0;
}

int WindowLoop::RunScreenshot(const std::function<void(float)>& step) {
    // A fixed step from game time zero, as fast as the machine goes: the same picture each run.
    // Frames are drawn only in the last second before the shot, where the game may rely on the
    // previous frame's picture state (nothing does today, but it is cheap).
    const double at = _options.screenshotAt;
    const float dt = _options.screenshotDt > 0 ? _options.screenshotDt : 1.0f / 30;
    const Clock& clock = _world.GetClock();
    // A game that stops its clock (time scale 0, paused) would never reach the moment.
    constexpr int STILL_FRAMES_ALLOWED = 3000;
    int still = 0;
    while (true) {
        if (!PumpEvents()) return 0;
        _world.SetRendering(clock.time + 1.0 >= at);
        float before = clock.time;
        step(dt);
        if (clock.time + 1e-6 >= at) break;
        still = clock.time > before ? 0 : still + 1;
        if (still > STILL_FRAMES_ALLOWED) {
            EngineLog::Error("[Screenshot] game time stopped before " + std::to_string(at) + " s; no picture");
            return 1;
        }
    }
    if (!_world.IsRendering()) {
        _world.SetRendering(true);
        step(0.0f);
    }
    Image image = _renderer.ReadPixels();
    // The moment a start is timed to (bench_startup): the first frame drawn and read back, before
    // the picture is encoded.
    EngineLog::Plain("[Screenshot] frame read back at " + std::to_string(clock.time) + " s");
    if (!image.WritePng(_options.screenshotFile, true)) {
        std::fprintf(stderr, "siegeworks: cannot write the screenshot %s\n", _options.screenshotFile.c_str());
        return 1;
    }
    EngineLog::Plain("[Screenshot] " + _options.screenshotFile + " at " + std::to_string(clock.time) + " s");
    return 0;
}

}  // namespace engine
