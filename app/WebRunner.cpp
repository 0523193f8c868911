// The page's runner: the window runner's world and session, driven by the browser's animation
// frames. A page must never block, so main() returns after the first frame is scheduled and
// everything the frames use lives on the heap for as long as the page does.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "data/player/PlayerData.h"
#include "engine/core/Application.h"
#include "engine/store/KeyValueStore.h"
#include "engine/input/InputState.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/WindowLoop.h"
#include "ui/ext/UtilHelper.h"

namespace {

struct Page {
    std::unique_ptr<engine::Window> window;
    engine::Renderer renderer;
    engine::InputState input;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<engine::WindowLoop> loop;
    bool firstFrameTold = false;
    /// How long the latest frames took to step and draw, in milliseconds (a ring).
    std::array<double, 120> frameMs{};
    size_t framesTimed = 0;
};

Page* thePage = nullptr;

void Frame(void* arg) {
    Page& page = *static_cast<Page*>(arg);
    const double start = emscripten_get_now();
    const bool going = page.loop->RunOneFrame([&](float dt) { page.session->Step(dt); });
    page.frameMs[page.framesTimed++ % page.frameMs.size()] = emscripten_get_now() - start;
    if (!page.firstFrameTold) {
        // The page's test and its loading screen wait for this line.
        page.firstFrameTold = true;
        std::printf("siegeworks: first frame\n");
        std::fflush(stdout);
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    if (going) return;
    page.session->Shutdown();
    emscripten_cancel_main_loop();
}

}  // namespace

/// Called by the page when it is hidden or closed: the browser runs no more frames then, so the
/// save that a hidden window makes at its next frame is made here, at once.
extern "C" EMSCRIPTEN_KEEPALIVE void siegeworks_save_now() {
    if (engine::Application::isPlaying()) PlayerData::SaveAllNow();
}

/// The page's frame counter: the median time of the latest frames (up to 120), in milliseconds,
/// from the start of a frame's events to the end of its drawing; 0 before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE double siegeworks_frame_ms() {
    if (!thePage || thePage->framesTimed == 0) return 0;
    const size_t n = std::min(thePage->framesTimed, thePage->frameMs.size());
    std::array<double, 120> sorted = thePage->frameMs;
    std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
    return sorted[n / 2];
}

int RunInPage(const AppOptions& options) {
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::string error;
    // Never freed: the frames run after main() has returned, until the page closes.
    auto* page = new Page();
    thePage = page;
    page->window = engine::Window::Open(windowOptions, error);
    if (!page->window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!page->renderer.Init(error)) {
        std::fprintf(stderr, "siegeworks: cannot draw: %s\n", error.c_str());
        return 1;
    }
    page->session = std::make_unique<GameSession>(options, &page->input, &page->renderer);
    // What the browser kept of the save: none on a first visit (the page's test reads this).
    std::printf("siegeworks: the save holds %zu entries\n", engine::KeyValueStore::Default().Count());
    page->loop = std::make_unique<engine::WindowLoop>(*page->window, page->session->GetWorld(), page->input,
                                                      page->renderer);
    engine::WindowLoopOptions loopOptions;
    loopOptions.mute = options.mute;
    loopOptions.widestAspect = UtilHelper::uisize.x / UtilHelper::uisize.y;
    page->loop->Init(loopOptions);
    if (!page->session->Start()) return 1;
    // 0 frames a second: the browser's animation frame; no simulated loop, so main() returns.
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}
