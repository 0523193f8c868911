#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../render/GlTestContext.h"
#include "engine/core/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using test::GlTestContext;

// --- no display -------------------------------------------------------------------------
// Opening a window changes process-wide SDL state, so each case runs in a child copy of this
// test program with its own environment. The child is this same case, run with CHILD_ENV set:
// it only opens the window and reports, so no helper shows up in the list of tests.

constexpr const char* CHILD_ENV = "SIEGEWORKS_WINDOW_CHILD";
constexpr const char* CHILD_CASE = "WindowTest.NoDisplayFailsWithOneSentenceThatNamesTheWayOut";

void OpenAndReport() {
    std::string error;
    auto window = Window::Open({}, error);
    std::printf("RESULT[%s]%s\n", window ? "open" : "failed", error.c_str());
    std::fflush(stdout);
}

std::string RunChild(const std::string& environment) {
    std::string command = environment + " " + CHILD_ENV + "=1 /proc/" + std::to_string(getpid()) +
                          "/exe --gtest_filter=" + CHILD_CASE + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    auto at = out.find("RESULT[");
    return at == std::string::npos ? out : out.substr(at, out.find('\n', at) - at);
}

TEST(WindowTest, NoDisplayFailsWithOneSentenceThatNamesTheWayOut) {
    if (std::getenv(CHILD_ENV)) return OpenAndReport();
    struct Case {
        const char* environment;
        bool opens;
    };
    // No X, no Wayland: whatever SDL falls back to, the player is told what to do instead.
    const Case cases[] = {
        {"env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY", false},
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", false},
        {"env SDL_VIDEODRIVER=offscreen", true},  // asked for on purpose: draws without a display
    };
    for (const Case& c : cases) {
        std::string result = RunChild(c.environment);
        SCOPED_TRACE(c.environment);
        if (c.opens) {
            EXPECT_EQ(result.rfind("RESULT[open]", 0), 0u) << result;
        } else {
            ASSERT_EQ(result.rfind("RESULT[failed]", 0), 0u) << result;
            EXPECT_NE(result.find("--headless"), std::string::npos) << result;
            EXPECT_NE(result.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << result;
            EXPECT_EQ(result.find('\n'), std::string::npos) << "one line";
        }
    }
}

// --- the loop ---------------------------------------------------------------------------

struct LifecycleRecorder final : Behaviour {
    std::vector<std::string>* events = nullptr;
    void OnAppPause(bool paused) override { events->push_back(paused ? "pause" : "resume"); }
    void OnAppFocus(bool focused) override { events->push_back(focused ? "focus" : "blur"); }
};

class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ctx = GlTestContext::Get(&why);
        ASSERT_NE(ctx, nullptr) << "no offscreen GL 3.3 context: " << why;
        RegisterRenderComponents(engine::ComponentRegistry::Global());
        Application::ResetQuit();
        SceneObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition({0, 0, -4});
        auto* camera = cam->AddComponent<Camera>();
        camera->clear = ClearMode::SolidColor;
        camera->backgroundColor = Color::Hex(0x000080);
        SceneObject* box = world.CreateObject("Box");
        box->AddComponent<MeshRenderer>()->material = std::make_shared<Material>("Unlit");
        box->GetComponent<MeshRenderer>()->material->SetMainColor(Color::Hex(0xff0000));
        recorder = world.CreateObject("Recorder")->AddComponent<LifecycleRecorder>();
        recorder->events = &events;
    }
    void TearDown() override {
        Application::SetTargetFrameRate(-1);
        Application::SetVSyncCount(1);
        Application::ResetQuit();
    }
    /// The loop over this world with its input and render systems, started with `options`.
    WindowLoop& StartLoop(const WindowLoopOptions& options) {
        world.Add<InputSystem>(Stage::Input, input);
        world.Add<RenderSystem>(Stage::Render, *ctx->renderer);
        loop = std::make_unique<WindowLoop>(*ctx->window, world, input, *ctx->renderer);
        loop->Init(options);
        return *loop;
    }
    /// The game's pace of 30 frames a second without vsync, and `drawn` counting the frames drawn.
    void PaceAt30AndCountDraws() {
        Application::SetVSyncCount(0);
        Application::SetTargetFrameRate(30);
        world.Get<RenderSystem>()->AddUIBuilder(0, [this](UIDrawList&) { ++drawn; });
    }
    void Push(uint8_t windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        e.window.windowID = ctx->window->GetId();
        SDL_PushEvent(&e);
    }

    GlTestContext* ctx = nullptr;
    InputState input;
    World world;
    LifecycleRecorder* recorder = nullptr;
    std::vector<std::string> events;
    std::unique_ptr<WindowLoop> loop;  // after the world, so that it goes first
    int drawn = 0;
};

TEST_F(WindowLoopTest, ScreenshotWritesTheFrameAtThatGameTimeAsOpaqueRgb) {
    std::string file = GlTestContext::ShotPath("loop_screenshot");
    std::filesystem::remove(file);
    WindowLoopOptions options;
    options.mute = true;
    options.screenshotFile = file;
    options.screenshotAt = 0.5;
    options.screenshotDt = 0.1f;
    WindowLoop& loop = StartLoop(options);
    int frames = 0;
    float timeAtShot = 0;
    EXPECT_EQ(loop.Run([&](float dt) {
                  world.Step(dt);
                  ++frames;
                  timeAtShot = world.GetClock().time;
              }),
              0);
    EXPECT_EQ(frames, 5);
    EXPECT_NEAR(timeAtShot, 0.5f, 1e-4f);

    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &channels)) << file;
    EXPECT_EQ(channels, 3) << "opaque RGB";
    EXPECT_EQ(w, GlTestContext::WIDTH);
    EXPECT_EQ(h, GlTestContext::HEIGHT);
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr);
    const unsigned char* center = pixels + ((h / 2) * w + w / 2) * 3;
    const unsigned char* corner = pixels + (5 * w + 5) * 3;
    EXPECT_GT(center[0], 200);  // the red box in the middle
    EXPECT_LT(center[2], 50);
    EXPECT_GT(corner[2], 100);  // the dark blue background
    EXPECT_LT(corner[0], 50);
    stbi_image_free(pixels);
}

TEST_F(WindowLoopTest, AWindowWiderThanTheGameShowsTheWorldAcrossItAndShootsOnlyTheGame) {
    // The 270 × 480 window against a game at most 0.4 as wide as tall: 192 pixels in the middle,
    // while the camera draws the world across the whole window with the same vertical view.
    std::string file = GlTestContext::ShotPath("loop_screenshot_between_bars");
    WindowLoopOptions options;
    options.mute = true;
    options.screenshotFile = file;
    options.screenshotAt = 0.2;
    options.screenshotDt = 0.1f;
    options.widestAspect = 0.4f;
    WindowLoop& loop = StartLoop(options);
    EXPECT_EQ(Screen::Width(), 192);
    EXPECT_EQ(Screen::Height(), GlTestContext::HEIGHT);
    ASSERT_EQ(loop.Run([&](float dt) { world.Step(dt); }), 0);
    Image whole = ctx->renderer->ReadFramebuffer();
    ctx->renderer->SetPlacement({0, 0, GlTestContext::WIDTH, GlTestContext::HEIGHT}, GlTestContext::WIDTH,
                                GlTestContext::HEIGHT);
    Screen::SetSize(GlTestContext::WIDTH, GlTestContext::HEIGHT);

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << file;
    EXPECT_EQ(w, 192);
    EXPECT_EQ(h, GlTestContext::HEIGHT);
    const unsigned char* center = pixels + ((h / 2) * w + w / 2) * 3;
    const unsigned char* corner = pixels + (5 * w + 5) * 3;
    EXPECT_GT(center[0], 200);  // the red box in the middle of the game
    EXPECT_GT(corner[2], 100);  // the game's dark blue background reaches its corner
    EXPECT_LT(corner[0], 50);

    // Beside the game the world goes on (its background, no dark bars), and the box keeps the
    // size and place it has in the game's own picture: that picture is the middle of the window's.
    const Color bar = ctx->renderer->barColor;
    for (int x : {10, GlTestContext::WIDTH - 10}) {
        Color c = whole.GetPixel(x, GlTestContext::HEIGHT / 2);
        EXPECT_GT(std::abs(c.b - bar.b), 0.2f) << "not a bar at " << x;
        EXPECT_LT(c.r, 0.2f) << x;
    }
    Color middle = whole.GetPixel(GlTestContext::WIDTH / 2, GlTestContext::HEIGHT / 2);
    EXPECT_GT(middle.r, 0.8f) << "the box sits at the window's centre";
    const int offset = (GlTestContext::WIDTH - 192) / 2;
    for (int y : {h / 3, h / 2, 2 * h / 3})
        for (int x = 0; x < 192; x += 7) {
            const unsigned char* shot = pixels + (y * w + x) * 3;
            const Color window = whole.GetPixel(offset + x, y);
            EXPECT_NEAR(shot[0] / 255.0f, window.r, 0.05f) << x << "," << y;
            EXPECT_NEAR(shot[2] / 255.0f, window.b, 0.05f) << x << "," << y;
        }
    stbi_image_free(pixels);
}

TEST_F(WindowLoopTest, WindowEventsDriveTheLifecycleAndAMinimisedWindowSleeps) {
    // The loop runs on the test's clock: a wait moves it on at once, so every frame and every
    // wait is counted exactly. The events come at set frames and set waits.
    double now = 0;
    int steps = 0, minimisedWaits = 0, stepsAtFirstMinimisedWait = -1, stepsAtRestore = -1;
    std::vector<double> paceWaits;  // how far ahead of its frame's start each shown frame waited
    WindowLoopOptions options;
    options.mute = true;
    options.idle.idleFrameRate = 0;  // the unfocused frames keep the game's pace (see the idle case)
    options.clock = [&] { return now; };
    options.waitUntil = [&](double until, bool orWindowEvent) {
        if (orWindowEvent) {
            if (++minimisedWaits == 1) stepsAtFirstMinimisedWait = steps;
            if (minimisedWaits == 5) {
                stepsAtRestore = steps;
                Push(SDL_WINDOWEVENT_RESTORED);
                Push(SDL_WINDOWEVENT_FOCUS_GAINED);
            }
        } else {
            paceWaits.push_back(until - now);
        }
        now = std::max(now, until);
    };
    WindowLoop& loop = StartLoop(options);
    PaceAt30AndCountDraws();

    constexpr int BLUR_AFTER = 6, MINIMISE_AFTER = 9, CLOSE_AFTER = 16;
    int drawnAtMinimise = 0, drawnWhileMinimised = -1;
    std::vector<float> dts;
    int code = loop.Run([&](float dt) {
        world.Step(dt);
        dts.push_back(dt);
        ++steps;
        if (steps == BLUR_AFTER) Push(SDL_WINDOWEVENT_FOCUS_LOST);
        if (steps == MINIMISE_AFTER) Push(SDL_WINDOWEVENT_MINIMIZED);
        if (steps == CLOSE_AFTER) Push(SDL_WINDOWEVENT_CLOSE);
        if (!events.empty() && events.back() == "pause" && drawnAtMinimise == 0) drawnAtMinimise = drawn;
        if (!events.empty() && events.back() == "resume" && drawnWhileMinimised < 0)
            drawnWhileMinimised = drawn - drawnAtMinimise;
    });

    EXPECT_EQ(code, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    // One frame of no time delivers the pause; then the loop only waits on the window's events.
    EXPECT_EQ(minimisedWaits, 5);
    EXPECT_EQ(stepsAtFirstMinimisedWait, MINIMISE_AFTER + 1);
    EXPECT_EQ(stepsAtRestore, stepsAtFirstMinimisedWait) << "a minimised window neither steps nor draws";
    EXPECT_LE(drawnWhileMinimised, 1) << "the frame that resumes may draw, none before it";
    // 30 frames a second while shown: each shown frame waits out its 1/30 s, so each step is
    // 1/30 s but the first after the start and after the window comes back, and the pause.
    ASSERT_EQ(steps, CLOSE_AFTER);
    for (int i = 0; i < steps; ++i) {
        bool still = i == 0 || i == MINIMISE_AFTER || i == MINIMISE_AFTER + 1;
        EXPECT_FLOAT_EQ(dts[i], still ? 0.0f : 1.0f / 30) << "step " << i + 1;
    }
    ASSERT_EQ(paceWaits.size(), static_cast<size_t>(steps - 1));
    for (double ahead : paceWaits) EXPECT_DOUBLE_EQ(ahead, 1.0 / 30);
    EXPECT_DOUBLE_EQ(now, (steps - 1) / 30.0 + 5 * 0.1);
}

TEST_F(WindowLoopTest, AnIdleWindowDrawsTenFramesASecondWhileTheGameKeepsItsTime) {
    // The test's clock again. Active frames wait out the game's 1/30 s; idle ones wait on the
    // event queue for 0.1 s, and a pointer event pushed during such a wait ends it early.
    double now = 0;
    int idleWaits = 0;
    std::vector<std::pair<double, bool>> waits;  // (seconds after the frame start, on events)
    double frameStart = 0;
    constexpr int MOVE_AT_IDLE_WAIT = 12;  // a little over a second untouched, then a touch
    WindowLoopOptions options;
    options.mute = true;
    options.idle = {.idleAfterSeconds = 0.99, .idleFrameRate = 10};
    options.clock = [&] { return now; };
    options.waitUntil = [&](double until, bool orWindowEvent) {
        waits.emplace_back(until - frameStart, orWindowEvent);
        if (orWindowEvent && ++idleWaits == MOVE_AT_IDLE_WAIT) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = ctx->window->GetId();
            SDL_PushEvent(&e);
            now += 0.04;  // the event wakes the wait before its end
            return;
        }
        now = std::max(now, until);
    };
    WindowLoop& loop = StartLoop(options);
    PaceAt30AndCountDraws();

    std::vector<float> dts;
    int stepsAtMove = -1, stepsAtBlur = -1;
    loop.Run([&](float dt) {
        world.Step(dt);
        dts.push_back(dt);
        frameStart = now;
        const int steps = static_cast<int>(dts.size());
        if (idleWaits >= MOVE_AT_IDLE_WAIT && stepsAtMove < 0) stepsAtMove = steps;
        // Touched, then unfocused: idle at once although the touch is recent.
        if (stepsAtMove > 0 && steps == stepsAtMove + 3) {
            stepsAtBlur = steps;
            Push(SDL_WINDOWEVENT_FOCUS_LOST);
        }
        if (stepsAtBlur > 0 && steps == stepsAtBlur + 4) Push(SDL_WINDOWEVENT_CLOSE);
    });

    ASSERT_GT(stepsAtBlur, 0);
    const int steps = static_cast<int>(dts.size());
    EXPECT_EQ(drawn, steps) << "every frame that runs draws, idle or not";
    // Untouched from the start: 30 active frames fill the second, then 0.1 s idle frames until
    // the touch; idle again from the frame after the one whose events held the focus loss.
    ASSERT_EQ(waits.size(), static_cast<size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        SCOPED_TRACE(i);
        const bool idle = (i >= 30 && i < stepsAtMove - 1) || i >= stepsAtBlur;
        EXPECT_EQ(waits[i].second, idle);
        EXPECT_NEAR(waits[i].first, idle ? 0.1 : 1.0 / 30, 1e-9);
    }
    // The idle frames step the game by the real time between them: its clock keeps pace with
    // the wall clock, and the frame after the touch comes at once, 0.04 s into its wait.
    EXPECT_FLOAT_EQ(dts[31], 0.1f);
    EXPECT_NEAR(dts[stepsAtMove - 1], 0.04f, 1e-6f);
    EXPECT_NEAR(world.GetClock().time, frameStart, 1e-5) << "the last frame's start";
    EXPECT_NEAR(now, 1.0 + 0.1 * (MOVE_AT_IDLE_WAIT - 1) + 0.04 + 4 / 30.0 + 4 * 0.1, 1e-6);
}

TEST_F(WindowLoopTest, AHiddenWindowNeitherStepsNorDraws) {
    double now = 0;
    int hiddenWaits = 0, steps = 0, stepsAtFirstHiddenWait = -1, stepsAtShow = -1;
    WindowLoopOptions options;
    options.mute = true;
    options.clock = [&] { return now; };
    options.waitUntil = [&](double until, bool orWindowEvent) {
        if (orWindowEvent && ++hiddenWaits == 1) stepsAtFirstHiddenWait = steps;
        if (orWindowEvent && hiddenWaits == 4) {
            stepsAtShow = steps;
            Push(SDL_WINDOWEVENT_SHOWN);
        }
        now = std::max(now, until);
    };
    WindowLoop& loop = StartLoop(options);
    PaceAt30AndCountDraws();
    int drawnAtHide = -1;
    loop.Run([&](float dt) {
        world.Step(dt);
        ++steps;
        if (steps == 3) Push(SDL_WINDOWEVENT_HIDDEN);
        if (steps == 3) drawnAtHide = drawn;
        if (steps == 6) Push(SDL_WINDOWEVENT_CLOSE);
    });
    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(hiddenWaits, 4);
    EXPECT_EQ(stepsAtShow, stepsAtFirstHiddenWait) << "no frame runs while hidden";
    // The one frame that delivers the pause draws nothing; the frames after the window is shown do.
    EXPECT_EQ(drawn, drawnAtHide + (steps - 4));
}

TEST_F(WindowLoopTest, FramesPacedByTheCallerStepByTheClockAndAHiddenPageStepsOnceUntilShown) {
    // The browser's animation frames call in; the loop never waits. Each call is one frame, of
    // the clock's time since the one before; a hidden page gets one frame of no time (which
    // delivers the pause and draws nothing) and then no steps, whatever calls come, until shown.
    double now = 0;
    WindowLoopOptions options;
    options.mute = true;
    options.clock = [&] { return now; };
    options.waitUntil = [&](double, bool) { ADD_FAILURE() << "a caller-paced frame waited"; };
    WindowLoop& loop = StartLoop(options);
    PaceAt30AndCountDraws();
    std::vector<float> dts;
    auto frame = [&] { return loop.RunOneFrame([&](float dt) { world.Step(dt); dts.push_back(dt); }); };

    ASSERT_TRUE(frame());
    now = 0.016;
    ASSERT_TRUE(frame());
    now = 0.05;
    ASSERT_TRUE(frame());
    Push(SDL_WINDOWEVENT_HIDDEN);
    const int drawnAtHide = drawn;
    for (int i = 0; i < 3; ++i) {
        now += 0.5;
        ASSERT_TRUE(frame());
    }
    EXPECT_EQ(drawn, drawnAtHide) << "a hidden page draws nothing";
    Push(SDL_WINDOWEVENT_SHOWN);
    now += 0.02;
    ASSERT_TRUE(frame());
    Push(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(frame()) << "a closed window ends the frames";

    EXPECT_EQ(events, (std::vector<std::string>{"pause", "resume"}));
    ASSERT_EQ(dts.size(), 5u);
    EXPECT_FLOAT_EQ(dts[0], 0.0f);
    EXPECT_FLOAT_EQ(dts[1], 0.016f);
    EXPECT_FLOAT_EQ(dts[2], 0.034f);
    EXPECT_FLOAT_EQ(dts[3], 0.0f) << "the hidden page's one frame";
    EXPECT_FLOAT_EQ(dts[4], 0.02f) << "the first frame shown again counts from the last call";
    EXPECT_EQ(drawn, drawnAtHide + 1);
}

}  // namespace
}  // namespace engine
