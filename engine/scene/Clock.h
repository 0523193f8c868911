#pragma once
#include <functional>

namespace engine {

/// The frame clocks of one world. Game time is scaled and stands still while the application
/// is paused; real time is read from a source that tests and the headless runner can replace.
class Clock {
public:
    /// Advances to the next frame with the runner's raw frame duration in seconds.
    void BeginFrame(float rawDelta);

    float time = 0;               ///< game seconds since start
    float deltaTime = 0;          ///< game seconds of this frame (scaled, capped)
    float unscaledDeltaTime = 0;  ///< seconds of this frame before scaling (capped)
    float timeScale = 1;
    float fixedDeltaTime = 1.0f / 50.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float fixedTime = 0;          ///< game time of the last physics step
    int frameCount = 0;
    bool paused = false;          ///< application paused: game time does not advance

    /// Real seconds since start; by default the sum of raw frame durations (deterministic).
    double RealtimeSinceStartup() const { return _realSource ? _realSource() - _realStart : _simulatedReal; }
    /// Replaces the real-time source (e.g. a steady clock in the window runner).
    void SetRealTimeSource(std::function<double()> source);

private:
    std::function<double()> _realSource;
    double _realStart = 0;
    double _simulatedReal = 0;
};

/// Static reading of the current world's clock, for game code.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
    static double realtimeSinceStartup();
};

}  // namespace engine
