#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "app/KeyboardShortcuts.h"
#include "app/WindowPlacement.h"
#include "data/language/LocalizationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/runtime/WindowLoop.h"
#include "ui/dialog/ToastDialog.h"
#include "ui/ext/UtilHelper.h"

namespace {

// The language table's texts of the screenshot's toasts.
constexpr int SCREENSHOT_SAVED_TEXT = 136;
constexpr int SCREENSHOT_FAILED_TEXT = 137;

// Writes the frame just drawn (before it is shown) into the data folder, and says where.
void WriteScreenshot(engine::Renderer& renderer) {
    const std::filesystem::path file =
        KeyboardShortcuts::ScreenshotPath(engine::Application::persistentDataPath(), std::time(nullptr));
    if (!renderer.ReadPixels().WritePng(file.string(), true)) {
        engine::EngineLog::Error("[Screenshot] cannot write " + file.string());
        ToastDialog::ShowToast(LocalizationManager::Instance().Get(SCREENSHOT_FAILED_TEXT));
        return;
    }
    engine::EngineLog::Plain("[Screenshot] " + file.string());
    ToastDialog::ShowToast(LocalizationManager::Instance().Get(SCREENSHOT_SAVED_TEXT) + ": " + file.filename().string());
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    // A second game on a save stops before a window flashes up.
    if (const std::string held = SaveHeldElsewhere(options); !held.empty()) {
        std::fprintf(stderr, "siegeworks: %s\n", held.c_str());
        return 1;
    }
    // Without --window the window opens as the player left it, or, the first time, at the tall
    // default fitted to the display: 960 rows do not fit a 768-row laptop screen.
    const std::filesystem::path dataFolder = engine::KeyValueStore::DataFolder(options.dataDir);
    engine::WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    if (!options.windowGiven && options.screenshotFile.empty()) {
        windowOptions.fitDisplay = true;
        if (const std::optional<WindowPlacement> kept = WindowPlacement::Load(dataFolder)) {
            windowOptions.width = kept->width;
            windowOptions.height = kept->height;
            windowOptions.position = std::make_pair(kept->x, kept->y);
        }
    }
    std::string error;
    // The window (and its context) outlives the renderer, which outlives the session (and its
    // world), which outlives the loop. The session comes first: its save opens on a worker
    // while the window and its context come up.
    std::unique_ptr<engine::Window> window;
    engine::Renderer renderer;
    engine::InputState input;
    GameSession session(options, &input, &renderer, GameSession::SaveOpening::Beside);
    window = engine::Window::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "siegeworks: cannot draw: %s\n", error.c_str());
        return 1;
    }
    int code = 1;
    {
        engine::WindowLoop loop(*window, session.GetWorld(), input, renderer);
        engine::WindowLoopOptions loopOptions;
        loopOptions.mute = options.mute;
        loopOptions.screenshotFile = options.screenshotFile;
        loopOptions.screenshotAt = options.screenshotAt;
        loopOptions.screenshotDt = options.dt;
        loopOptions.idle.idleAfterSeconds = options.idleAfter;
        // The UI and the battle camera are laid out for the tall reference screen.
        loopOptions.widestAspect = UtilHelper::uisize.x / UtilHelper::uisize.y;
        // Where the tall picture would scale the UI below its smallest legible scale, the area takes
        // room beside it (as far as the window has it) so that the UI's width still fits across.
        loopOptions.narrowestWidth =
            static_cast<int>(std::ceil(UtilHelper::uisize.x * engine::Screen::SmallestUIScale()));
        loop.Init(loopOptions);
        // The first frame is the loading screen alone; the check of the prototypes that the
        // first minutes of play load runs behind it, at the top of the second frame.
        if (!session.StartLoadingScreen()) return 1;
        bool startFailed = false;
        bool screenshotAsked = false;
        if (auto* keys = session.GetWorld().Get<KeyboardShortcuts>()) {
            keys->toggleFullScreen = [&window] { window->SetFullscreen(!window->IsFullscreen()); };
            keys->takeScreenshot = [&screenshotAsked] { screenshotAsked = true; };
        }
        bool firstFrameShown = false;
        code = loop.Run([&](float dt) {
            if (firstFrameShown && !startFailed && !session.FinishStart()) {
                startFailed = true;
                engine::Application::Quit();
                return;
            }
            if (startFailed) return;
            firstFrameShown = true;
            session.Step(dt);
            if (!screenshotAsked) return;
            screenshotAsked = false;
            WriteScreenshot(renderer);
        });
        // A screenshot at the start ends before a second frame: the check still has its say.
        if (!startFailed && !session.FinishStart()) startFailed = true;
        if (startFailed) return 1;
        // Quit, its last frame and the save happen while the window still draws.
        session.Shutdown();
        if (options.saveTimes) session.PrintSaveTimes();
        // The windowed size and place, for the next run (a full-screen window keeps the last ones).
        if (options.screenshotFile.empty() && !window->IsFullscreen()) {
            WindowPlacement left;
            window->GetWindowSize(left.width, left.height);
            window->GetPosition(left.x, left.y);
            left.Save(dataFolder);
        }
    }
    return code;
}
