#include <cstdio>

#include "AppOptions.h"
#include "GameSession.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowLoop.h"

int RunWindowed(const AppOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // The session outlives the loop: the loop takes its stages out of the session's world
    // before the world goes.
    GameSession session(options);
    int code = 1;
    {
        engine::WindowLoop loop(*window, session.GetWorld());
        engine::WindowLoopOptions loopOptions;
        loopOptions.mute = options.mute;
        loopOptions.screenshotFile = options.screenshotFile;
        loopOptions.screenshotAt = options.screenshotAt;
        loopOptions.screenshotDt = options.dt;
        if (!loop.Init(loopOptions, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!session.Start()) return 1;
        code = loop.Run([&session](float dt) { session.Step(dt); });
        // Quit, its last frame and the save happen while the window still draws.
        session.Shutdown();
    }
    return code;
}
