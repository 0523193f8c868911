/*
 * Boots a GameManager in a private World and checks what it does on start, on application events,
 * on each frame and on destruction. The game's seams are replaced by lambdas that append to calls,
 * most of them with the clock time, so one vector shows which action ran, when and in what order.
 * Events are posted first and take effect in the next Step. Seams, event table and engine log are
 * global, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameWiring.h"
#include "core/app/GameManager.h"
#include "core/app/GameSeams.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "core/timer/TimerManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using namespace BaseFramework;

namespace {

class RootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineLog::SetEchoToStderr(false);
        // The defaults go in first and the recording lambdas then override some of them. All of
        // this must precede AddComponent below, because the root boots inside that call and uses
        // the seams at once.
        WireGameSeams();
        GameSeams::SaveAllPlayerData = [this] { calls.push_back("save@" + Now()); };
        GameSeams::QuitSavePlayerData = [this] { calls.push_back("quit-save@" + Now()); };
        GameSeams::PayOfflineIncome = [this] { calls.push_back("pay@" + Now()); };
        GameSeams::OpenLoadingDialog = [this] { calls.push_back("loading"); };
        GameSeams::InitLanguage = nullptr;
        GameSeams::InitSound = nullptr;  // needs content; its own tests cover it
        EventManager::RemoveAllEvent();
        root = world.CreateObject("GameManager")->AddComponent<GameManager>();
    }
    void TearDown() override {
        EventManager::RemoveAllEvent();
        // The lambdas capture this fixture, so they must be replaced before it is destroyed.
        WireGameSeams();
        // Booting the root switches the engine log off; later tests need it on.
        engine::EngineLog::SetEnabled(true);
        engine::EngineLog::SetEchoToStderr(true);
    }
    std::string Now() {
        char buf[16];
        // One decimal hides the float drift of repeated 0.1 steps, so thirty steps print as 3.0.
        std::snprintf(buf, sizeof buf, "%.1f", world.GetClock().time);
        return buf;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame; a quotient such as 29.99 would otherwise be cut
        // to 29 frames instead of 30.
        int frames = static_cast<int>(seconds / 0.1f + 0.5f);
        for (int i = 0; i < frames; ++i) world.Step(0.1f);
    }
    engine::World world;
    GameManager* root = nullptr;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(RootFixture, BootsWithFramePacingAndTheLoadingDialog) {
    // No step has run yet, so the loading dialog was opened by AddComponent itself.
    EXPECT_EQ(calls, std::vector<std::string>{"loading"});
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_FALSE(engine::EngineLog::IsEnabled());
    EXPECT_EQ(GameManager::instance(), root);
}

TEST_F(RootFixture, FirstResumePaysAfterTwoSecondsLaterOnesAfterOne) {
    world.PostAppEvent(engine::AppEvent::Resume);
    Run(3.0f);
    world.PostAppEvent(engine::AppEvent::Pause);
    Run(0.5f);
    world.PostAppEvent(engine::AppEvent::Resume);
    Run(1.5f);
    // The pause is posted after thirty frames and saves at 3.0. The second payment is expected at
    // 4.0, one second past that save, against two seconds for the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"loading", "pay@2.0", "save@3.0", "pay@4.0"}));
}

TEST_F(RootFixture, FocusLossSavesAndFocusGainPaysNothing) {
    world.PostAppEvent(engine::AppEvent::FocusLost);
    Run(0.1f);
    world.PostAppEvent(engine::AppEvent::FocusGained);
    Run(3.0f);
    world.PostAppEvent(engine::AppEvent::Quit);
    Run(0.1f);
    // Events are handled before the clock advances within a step: the focus loss reads 0.0, and
    // the quit, posted after 31 frames, reads 3.1. Three seconds after regaining focus there is
    // still no payment.
    EXPECT_EQ(calls, (std::vector<std::string>{"loading", "save@0.0", "quit-save@3.1"}));
}

TEST_F(RootFixture, TimersFireBeforeTheFrameTickAndStopWithTheRoot) {
    std::vector<std::string> order;
    struct Tick {
        std::vector<std::string>* order;
        void OnTick() { order->push_back("tick"); }
    } tick{&order};
    EventManager::AddEvent(EventID::ON_UPDATE, EventManager::Callback(&tick, &Tick::OnTick));
    TimerManager::Start("k", [&] { order.push_back("timer"); }, 0.0f, 0.1f, 1000);
    world.Step(0.1f);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "timer");
    EXPECT_EQ(order[1], "tick");
    world.Destroy(root->GetSceneObject());
    world.Step(0.1f);
    // Taken after the destroying step, so anything that still ran during it is not counted against
    // the check below.
    size_t after = order.size();
    // The frame tick no longer comes either: the root is gone.
    TimerManager::OnUpdate();
    // With the root gone nothing drives the timers, so they are updated by hand; an unchanged size
    // shows that they were stopped and not merely left without updates.
    TimerManager::OnUpdate();
    EXPECT_EQ(order.size(), after);
}

TEST_F(RootFixture, DuplicateRootDestroysItselfAndBootsNothing) {
    // Drops the loading entry of the registered root, so that any new entry must come from the
    // duplicate.
    calls.clear();
    engine::Ref<engine::SceneObject> dup(world.CreateObject("Second"));
    dup->AddComponent<GameManager>();
    world.Step(0.1f);
    EXPECT_FALSE(dup);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GameManager::instance(), root);
}

// Regression: the duplicate's destruction hook stopped every timer of the registered root.
TEST_F(RootFixture, DuplicateRootThatDestroysItselfLeavesTheTimersRunning) {
    int fired = 0;
    TimerManager::Start("k", [&] { ++fired; }, 0.0f, 0.1f, 1000);
    engine::Ref<engine::SceneObject> dup(world.CreateObject("Second"));
    dup->AddComponent<GameManager>();
    Run(0.5f);
    ASSERT_FALSE(dup);
    // Five frames run; the bound of four leaves room for one frame in which the timer does not
    // fire.
    EXPECT_GE(fired, 4);
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);
    // The timer's lambda refers to the local counter and must not remain after the test returns.
    TimerManager::StopAll();
}

TEST_F(RootFixture, QuitSavesWithTheQuitSaveEvenRightAfterStart) {
    world.PostAppEvent(engine::AppEvent::Quit);
    Run(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"loading", "quit-save@0.0"}));
}

TEST_F(RootFixture, ConversionDataIsLoggedAndBadJsonReportsAnError) {
    std::vector<std::string> lines;
    // Listeners receive lines even though booting the root disabled the log's output.
    int handle = engine::EngineLog::AddListener([&](std::string_view m, engine::LogSeverity s) {
        lines.push_back((s == engine::LogSeverity::Error ? "E " : "I ") + std::string(m));
    });
    GameManager::OnConversionDataSuccess(R"({"af_status":"Organic"})");
    GameManager::OnConversionDataSuccess("{not json");
    engine::EngineLog::RemoveListener(handle);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"(I [AFInitedLog] config:{"af_status":"Organic"})");
    EXPECT_EQ(lines[1], "I [AFInitedLog] config:{not json");
    // Only the prefix is compared, because the rest of the line is the parser's own text.
    EXPECT_EQ(lines[2].rfind("E [AFInitedLog] Convert string to json failse: ", 0), 0u);
}
