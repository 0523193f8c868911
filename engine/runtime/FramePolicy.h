#pragma once

namespace engine {

/// When a window counts as idle, and how fast it then draws.
struct IdleSettings {
    double idleAfterSeconds = 60;  ///< untouched this long, a focused window goes idle
    double idleFrameRate = 6;      ///< frames a second while idle; 0 keeps the game's own pace
};

/// How the window's frames are paced. While someone plays, frames follow the game's own pace;
/// while nobody does (the window has lost the focus, or no pointer or key input came for
/// `idleAfterSeconds`) a frame starts only every 1 / `idleFrameRate` seconds; a minimised or
/// hidden window runs no frames at all. The game's clock goes on at its own rate in every mode: a
/// slow frame is stepped with the real time since the one before. Times are the loop clock's
/// seconds; the policy reads no clock of its own, so it can be driven from a test.
class FramePolicy {
public:
    enum class Mode { Active, Idle, Hidden };

    using Settings = IdleSettings;

    /// When the next frame starts, and whether an event may bring it forward.
    struct Wait {
        double until = 0;            ///< the loop clock's time the next frame starts at
        bool wakeOnEvents = false;   ///< an idle wait ends early when input may have come
    };

    explicit FramePolicy(Settings settings = {}, double now = 0) : _settings(settings), _lastInput(now) {}

    /// The window gained or lost the keyboard focus; gaining it counts as a touch.
    void SetFocused(bool focused, double now);
    /// The window was minimised or hidden (true), or came back (false, a touch).
    void SetHidden(bool hidden, double now);
    /// A pointer, key or touch event reached the window.
    void NoteInput(double now) { _lastInput = now; }

    Mode ModeAt(double now) const;
    /// The wait after a frame that started at `frameStart`; `activeInterval` is the gap the game's
    /// own frame rate asks for between frame starts (0: none, the swap paces the frames).
    Wait After(double frameStart, double activeInterval, double now) const;

    bool IsFocused() const { return _focused; }
    bool IsHidden() const { return _hidden; }
    const Settings& GetSettings() const { return _settings; }

private:
    Settings _settings;
    double _lastInput = 0;
    bool _focused = true;   // until the window says otherwise: not every window manager reports it
    bool _hidden = false;
};

}  // namespace engine
