#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputState.h"
#include "engine/runtime/FramePolicy.h"

namespace engine {

class InputSystem;
class Renderer;
class RenderSystem;
class Window;
class World;

/// How the window's frame loop runs.
struct WindowLoopOptions {
    bool mute = false;               ///< never open a sound device
    std::string screenshotFile;      ///< non-empty: write the frame at `screenshotAt` and stop
    double screenshotAt = 0;         ///< game seconds
    float screenshotDt = 1.0f / 30;  ///< the fixed frame step of a screenshot run
    /// The loop's clock in seconds, also the world's real time; empty: the steady clock.
    std::function<double()> clock;
    /// Waits until `clock` reads `until`; with `orWindowEvent` a window event may end it sooner
    /// (a minimised window). Empty: the thread sleeps, or waits on the event queue.
    std::function<void(double until, bool orWindowEvent)> waitUntil;
    /// When an unfocused or untouched window slows to its idle frame rate.
    FramePolicy::Settings idle;
    /// The widest picture (width / height) the game is laid out for; a wider window shows it
    /// centred between bars (see GameArea). 0: the game fills any window.
    float widestAspect = 0;
    /// The game area is at least this many pixels wide where the window allows (see GameArea::Fit).
    int narrowestWidth = 0;
};

/// The window's frame loop: window events become input and application lifecycle events, the
/// world steps and draws, frames are paced by the target frame rate and vertical sync the game
/// sets; an unfocused or untouched window runs and draws slower frames (see FramePolicy), and a
/// minimised or hidden window sleeps instead of drawing.
class WindowLoop {
public:
    /// Runs `world`, whose input system reads `input` and whose render system draws with
    /// `renderer` (see the game world's builder); all four must outlive the loop.
    WindowLoop(Window& window, World& world, InputState& input, Renderer& renderer);
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    /// Opens the sound output and reads the drawable size: the screen is the game area of it.
    void Init(const WindowLoopOptions& options);
    /// Runs frames until the window closes, the game quits or the screenshot is written; `step`
    /// runs one frame of the given seconds (the game session's). Returns the exit code.
    int Run(const std::function<void(float)>& step);
    /// One frame for a caller that paces the frames itself (the browser's animation frame): the
    /// window's events, then `step` with the seconds since the last call; never waits. False
    /// once the game quits.
    bool RunOneFrame(const std::function<void(float)>& step);

    InputState& GetInput() { return _input; }
    Renderer& GetRenderer() { return _renderer; }

private:
    void RefreshScreenSize();
    /// Sets the clocks and the frame policy going; `_last` is then the start.
    void StartClock();
    /// Handles pending window events; false when the loop should end.
    bool PumpEvents();
    int RunScreenshot(const std::function<void(float)>& step);
    double Now() const { return _options.clock ? _options.clock() : 0; }

    Window& _window;
    World& _world;
    WindowLoopOptions _options;
    InputState& _input;
    Renderer& _renderer;
    FramePolicy _policy;
    bool _quit = false;
    int _swapInterval = -1;
    bool _swapIntervalWorks = true;
    bool _clockStarted = false;   ///< StartClock has run
    double _last = 0;             ///< clock reading of the last frame
    bool _hiddenStepped = false;  ///< RunOneFrame: the hidden state's one frame was stepped
};

}  // namespace engine
