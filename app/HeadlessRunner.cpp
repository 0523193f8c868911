#include <cmath>
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "core/timer/TimerManager.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"

int RunHeadless(const AppOptions& options) {
    // Screen positions (the UI, the camera) use the size a window would have.
    engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    GameSession session(options);
    if (!session.Start()) return 1;
    engine::World& world = session.GetWorld();
    const double dt = options.dt;
    const long frames = std::lround(options.seconds / dt);
    long nextReport = 1;
    for (long frame = 1; frame <= frames && !engine::Application::IsQuitRequested(); ++frame) {
        session.Step(options.dt);
        // Reports go by the frame count, not the float clock, so every run prints the same lines.
        double simulated = frame * dt;
        if (simulated + 1e-9 >= static_cast<double>(nextReport)) {
            std::printf("t=%lds frame=%d game_time=%.3f objects=%zu timers=%zu\n", nextReport,
                        world.GetClock().frameCount, world.GetClock().time, world.LiveObjectCount(),
                        BaseFramework::TimerManager::KeyedCount() + BaseFramework::TimerManager::AnonymousCount());
            std::fflush(stdout);
            ++nextReport;
        }
    }
    session.Shutdown();
    return 0;
}
