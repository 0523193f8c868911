#pragma once
#include <functional>

namespace engine {

/// The frame clocks of one world. Game time is scaled and stands still while the application
/// is paused; real time is read from a source that tests and the headless runner can replace.
class Clock {
public:
    /// Advances to the next frame with the runner's raw frame duration in seconds.
    void BeginFrame(double rawDelta);

    // Kept in double precision: a float sum of 0.02 s steps is off by 10 ms within two minutes.
    double time = 0;               ///< game seconds since start
    double deltaTime = 0;          ///< game seconds of this frame (scaled, capped)
    double unscaledDeltaTime = 0;  ///< seconds of this frame before scaling (capped)
    double timeScale = 1;
    double fixedDeltaTime = 1.0 / 50.0;
    double maximumDeltaTime = 1.0 / 3.0;  ///< the longest frame the clocks accept
    double fixedTime = 0;          ///< game time of the last physics step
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

/// Static reading of the current world's clock, for game code, in single precision.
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
