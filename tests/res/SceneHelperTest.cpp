// Scene switching through the helper: callbacks and their order, least durations, waits, the
// overlap guard, and names that cannot load leaving the guard down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Clock.h"
#include "engine/scene/World.h"
#include "res/SceneHelper.h"
#include "ResFixture.h"

using BaseFramework::SceneHelper;
using engine::LogSeverity;

namespace {

// Switches scenes through the shared helper and checks names, callbacks, timing and log lines.
// SetUp writes the scene files, makes Alpha the starting scene and then hooks a callback that
// records each finished change in trace. A switch needs several frames, so tests call LoadScene
// and then step the world, 0.1 s a frame, until the new scene is active and loading is over. The
// helper is disposed before the base fixture goes down, because its callback points into this test
// object.
class SceneSwitch : public restest::ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        WriteFile("Scenes/Alpha.json", R"({"name": "Alpha"})");
        WriteFile("Scenes/Beta.json", R"({"name": "Beta", "children": [{"name": "B1"}]})");
        WriteFile("Scenes/Gamma.json", R"({"name": "Gamma"})");
        // The text stops after the colon, so this file exists but cannot be parsed.
        WriteFile("Scenes/Broken.json", R"({"name": )");
        world.Instantiate(*world.GetResources().LoadPrototype("Scenes/Alpha"));
        helper = SceneHelper::instance();
        helper->AddAfterSceneChange([this](const std::string& from, const std::string& to) {
            // The time follows "@" so the timing test can cut it out again; to_string keeps six
            // decimals, well within that test's slack of 1e-4.
            trace.push_back("after " + from + ">" + to + " @" + std::to_string(Now()));
        });
    }
    void TearDown() override {
        helper->Dispose();  // the next test gets a fresh helper
        ResFixture::TearDown();
    }
    double Now() const { return engine::Time::realtimeSinceStartup(); }
    /// Steps until the active scene is `name` or `limit` frames have passed; the frames taken.
    int StepUntilActive(const std::string& name, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(0.1f);
            // Both conditions are needed: a matching name alone could be seen while the helper
            // still counts as loading.
            if (helper->currentSceneName() == name && !helper->isLoading()) return i;
        }
        // Callers test for a result above 0, so running out of frames fails them.
        return -1;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.1f);
    }

    SceneHelper* helper = nullptr;
    std::vector<std::string> trace;
};

TEST_F(SceneSwitch, PlainSwitchReplacesTheSceneAndReportsBothNames) {
    std::vector<std::string> before;
    helper->AddBeforeSceneChange([&](const std::string& from, const std::string& to) { before.push_back(from + ">" + to); });
    helper->LoadScene("Beta");
    // No frame has been stepped yet, so the callback must have run inside LoadScene.
    EXPECT_EQ(before, std::vector<std::string>{"Alpha>Beta"}) << "before runs as the switch is queued";
    EXPECT_EQ(helper->lastSceneName(), "Alpha");
    EXPECT_GT(StepUntilActive("Beta"), 0);
    ASSERT_EQ(trace.size(), 1u);
    // rfind from position 0 is a prefix test, which leaves the recorded time out of the
    // comparison.
    EXPECT_EQ(trace[0].rfind("after Alpha>Beta", 0), 0u);
    EXPECT_EQ(Count(LogSeverity::Plain, "[SceneHelper] switch to Beta start time:"), 1);
    EXPECT_EQ(Count(LogSeverity::Plain, "[SceneHelper] switch to Beta end time:"), 1);
    EXPECT_EQ(world.GetRoots().size(), 3u) << "Beta, the loader and the task host";
}

struct Timing {
    const char* name;
    float minTime;
    float waitSeconds;  // < 0: no wait routine
    // Seconds after the call. In the table it is the larger of minTime and the wait plus 0.3 s of
    // loading: a 1.0 s wait gives 1.3, so a minTime of 1.5 decides in one case and 1.3 stands
    // against 0.5 in the other.
    double activationAt;
};

// The parameter is taken by value, so it lives in the coroutine's frame while the routine is
// suspended.
engine::Routine WaitFor(float seconds) { co_await engine::WaitSeconds{seconds}; }

class SwitchTiming : public SceneSwitch, public ::testing::WithParamInterface<Timing> {};

TEST_P(SwitchTiming, ActivationComesAfterTheLeastDurationAndTheWait) {
    const Timing& c = GetParam();
    double asked = Now();
    int started = 0, ended = 0;
    if (c.waitSeconds >= 0)
        helper->LoadScene("Beta", c.minTime, [&] { ++started; }, [&] { ++ended; }, WaitFor(c.waitSeconds));
    else
        helper->LoadScene("Beta", c.minTime, [&] { ++started; }, [&] { ++ended; });
    EXPECT_EQ(started, 1) << "the start action runs inside the call";
    ASSERT_GT(StepUntilActive("Beta"), 0);
    ASSERT_EQ(trace.size(), 1u);
    // Both times are on the startup clock, so the moment of the call is subtracted to get the
    // delay.
    double at = std::stod(trace[0].substr(trace[0].find('@') + 1)) - asked;
    EXPECT_GE(at, c.activationAt - 1e-4);
    EXPECT_LT(at, c.activationAt + 0.1 + 1e-4) << "within one frame";
    EXPECT_EQ(ended, 1);
}

// Loading itself takes three frames (0.3 s at this frame rate) after a one-frame wait.
INSTANTIATE_TEST_SUITE_P(Table, SwitchTiming, ::testing::Values(
    Timing{"FastLoadWaitsForMinTime", 2.0f, -1, 2.0},
    Timing{"NoMinTime", 0.0f, -1, 0.3},
    Timing{"WaitThenMinTime", 1.5f, 1.0f, 1.5},
    Timing{"WaitLongerThanMinTime", 0.5f, 1.0f, 1.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneSwitch, RequestsInOneFramePassButOneWhileLoadingIsDropped) {
    helper->LoadScene("Beta");
    helper->LoadScene("Gamma");  // still in its wait step: not rejected
    EXPECT_EQ(Count(LogSeverity::Plain, "switch to Gamma start time:"), 1);
    // Two frames carry the switch past its wait step, so the guard is now up for the next request.
    Frames(2);
    ASSERT_TRUE(helper->isLoading());
    helper->LoadScene("Beta");
    EXPECT_EQ(Count(LogSeverity::Plain, "switch to Beta start time:"), 1) << "dropped without a line";
    Frames(20);
    EXPECT_FALSE(helper->isLoading());
}

TEST_F(SceneSwitch, ContinuationDecidesWhenTheSwitchProceeds) {
    std::function<void()> proceed;
    // The continuation keeps the function it is handed and does not call it, so the test decides
    // when the switch starts.
    helper->LoadScene("Beta", 0.0f, nullptr, nullptr, [&](std::function<void()> next) { proceed = std::move(next); });
    Frames(10);
    EXPECT_EQ(helper->currentSceneName(), "Alpha") << "unqueued until the continuation runs";
    EXPECT_FALSE(helper->isLoading());
    ASSERT_TRUE(proceed);
    proceed();
    proceed();  // a second call queues nothing more
    EXPECT_GT(StepUntilActive("Beta"), 0);
    EXPECT_EQ(trace.size(), 1u);
}

class UnloadableSwitch : public SceneSwitch, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnloadableSwitch, OneLineTheGuardComesDownAndLaterSwitchesWork) {
    int ended = 0;
    helper->LoadScene(GetParam(), 0.0f, nullptr, [&] { ++ended; });
    Frames(10);
    EXPECT_FALSE(helper->isLoading());
    // One error in all, and the next line shows it is this one, so no second message comes from
    // another layer.
    EXPECT_EQ(Count(LogSeverity::Error), 1);
    EXPECT_EQ(Count(LogSeverity::Error, "[SceneLoader] cannot load scene '" + std::string(GetParam()) + "'"), 1);
    EXPECT_EQ(helper->currentSceneName(), "Alpha");
    EXPECT_TRUE(trace.empty()) << "no scene changed";
    EXPECT_EQ(ended, 1) << "the caller's end action still runs (a fade-in, say)";

    // Were the guard still up, this request would be dropped silently and the steps below would
    // run out.
    helper->LoadScene("Beta");
    EXPECT_GT(StepUntilActive("Beta"), 0);
}

// The names come from the index because a test name may not hold the dots and slash of "../Alpha".
INSTANTIATE_TEST_SUITE_P(Table, UnloadableSwitch, ::testing::Values("Missing", "Broken", "../Alpha"),
                         [](const auto& info) { return info.index == 0 ? std::string("Missing")
                                                       : info.index == 1 ? std::string("Broken") : std::string("Unsafe"); });

}  // namespace
