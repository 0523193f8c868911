/*
 * Advances a world's game and real time once per frame and exposes the current world's clock
 * through static, mostly single-precision readers.
 */
#include "engine/scene/Clock.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace engine {

void Clock::BeginFrame(double rawDelta) {
    rawDelta = std::max(rawDelta, 0.0);
    _simulatedReal += rawDelta;
    // With the default cap, a 0.5 s frame at scale 0.5 adds 1/6 s to game time but 0.5 s to
    // simulated real time.
    unscaledDeltaTime = std::min(rawDelta, maximumDeltaTime);
    deltaTime = paused ? 0.0 : unscaledDeltaTime * timeScale;
    time += deltaTime;
    ++frameCount;
}

void Clock::SetRealTimeSource(std::function<double()> source) {
    // Read before the source is replaced, so real time continues: 5 s elapsed and a new source at
    // 100 give a start of 95.
    double now = RealtimeSinceStartup();
    _realSource = std::move(source);
    if (_realSource) _realStart = _realSource() - now;
}

static Clock& Current() { return World::Current().GetClock(); }

float Time::time() { return static_cast<float>(Current().time); }
float Time::deltaTime() { return static_cast<float>(Current().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Current().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Current().fixedDeltaTime); }
float Time::timeScale() { return static_cast<float>(Current().timeScale); }
void Time::SetTimeScale(float scale) { Current().timeScale = std::max(scale, 0.0f); }
int Time::frameCount() { return Current().frameCount; }
double Time::realtimeSinceStartup() { return Current().RealtimeSinceStartup(); }

}  // namespace engine
