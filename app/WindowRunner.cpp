#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "engine/input/InputState.h"
#include "engine/platform/Window.h"
#include "engine/runtime/WindowLoop.h"
#include "engine/render/Renderer.h"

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
    engine::Renderer renderer;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "siegeworks: cannot draw: %s\n", error.c_str());
        return 1;
    }
    engine::InputState input;

    // The session (and its world) outlives the loop; the renderer and input outlive the session.
    GameSession session(options, &input, &renderer);
    int code = 1;
    {
        engine::WindowLoop loop(*window, session.GetWorld(), input, renderer);
        engine::WindowLoopOptions loopOptions;
        loopOptions.mute = options.mute;
        loopOptions.screenshotFile = options.screenshotFile;
        loopOptions.screenshotAt = options.screenshotAt;
        loopOptions.screenshotDt = options.dt;
        loopOptions.idle.idleAfterSeconds = options.idleAfter;
        loop.Init(loopOptions);
        if (!session.Start()) return 1;
        code = loop.Run([&session](float dt) { session.Step(dt); });
        // Quit, its last frame and the save happen while the window still draws.
        session.Shutdown();
    }
    return code;
}
