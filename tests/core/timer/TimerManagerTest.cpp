/*
 * Drives the static TimerManager by hand: a case starts timers, then calls Pass, which sets the
 * frame time and runs one update, and compares the callbacks' trace or counters with what that
 * pass should have done. Keyed and anonymous timers live in separate stores, and a completed timer
 * stays in its store until a later pass clears it, which is why several cases check both the pass
 * that fires and the one after. Since the stores outlive a test, the fixture empties them before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/app/Global.h"
#include "core/pool/Errors.h"
#include "core/timer/TimerManager.h"

using BaseFramework::TimerManager;

namespace {

class Timers : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is process-wide: finish whatever an earlier test left and let a pass clear it.
        TimerManager::StopAll();
        Pass(0);
        ASSERT_EQ(TimerManager::KeyedCount(), 0u);
        ASSERT_EQ(TimerManager::AnonymousCount(), 0u);
    }
    void TearDown() override {
        TimerManager::StopAll();
        Pass(0);
    }
    // OnUpdate takes no argument, so the step has to be in Global::deltaTime before the call. A
    // step of 0 lets no time pass but still clears stopped timers.
    static void Pass(float dt) {
        Global::deltaTime = dt;
        TimerManager::OnUpdate();
    }
    std::vector<std::string> trace;
    TimerManager::Callback Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
};

TEST_F(Timers, DefaultKeyedStartFiresOnceAtTheNextPassAndTheFollowingPassRecyclesIt) {
    int fired = 0;
    TimerManager::Start("k", [&] { ++fired; });
    EXPECT_EQ(fired, 0);  // never inside the start call
    // Read after Start has taken its record, so that the growth by one at the end is exactly that
    // record coming back.
    const size_t cached = TimerManager::CachedCount();
    Pass(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);  // completed, still in its store
    Pass(0.1f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(TimerManager::KeyedCount(), 0u);
    EXPECT_EQ(TimerManager::CachedCount(), cached + 1);
}

struct FiringCase {
    const char* name;
    float delay;
    float loopInterval;
    int loopNum;
    float dt;
    std::vector<int> firesAt;  // 1-based passes
    // Passes count from 1, which leaves 0 free to mean that the completion did not run within the
    // eight passes.
    int completesAt;           // 0: never
};

class Firing : public Timers, public ::testing::WithParamInterface<FiringCase> {};

TEST_P(Firing, FiresInTheExpectedPasses) {
    const FiringCase& c = GetParam();
    int pass = 0;
    std::vector<int> fired;
    int completed = 0;
    // The same table row must hold for both stores, so it runs once anonymous and once keyed, with
    // the results reset in between.
    for (bool keyed : {false, true}) {
        fired.clear();
        completed = 0;
        pass = 0;
        // Captures pass by reference, so it records the pass in which it runs, not the value at
        // the time of the start.
        auto action = [&] { fired.push_back(pass); };
        auto done = [&] { completed = pass; };
        if (keyed)
            TimerManager::Start("firing", action, c.delay, c.loopInterval, c.loopNum, done);
        else
            TimerManager::Start(action, c.delay, c.loopInterval, c.loopNum, done);
        for (pass = 1; pass <= 8; ++pass) Pass(c.dt);
        EXPECT_EQ(fired, c.firesAt) << (keyed ? "keyed" : "anonymous");
        EXPECT_EQ(completed, c.completesAt) << (keyed ? "keyed" : "anonymous");
        // Endless rows are still live here. StopAll and an empty pass remove them, so the keyed
        // round does not also receive firings from the anonymous one.
        TimerManager::StopAll();
        Pass(0);
    }
}

// A timer fires once its remaining time is 0 or less. With a delay of 1.0 and frames of 0.4 the
// rest goes 0.6, 0.2, -0.2, hence pass 3. In the counted row the rest goes 0.25, -0.25 (fires),
// then 0.5 - 0.5 = 0 (fires), while the endless row starts again from 0.75 and needs two frames
// each time.
INSTANTIATE_TEST_SUITE_P(
    Table, Firing,
    ::testing::Values(
        FiringCase{"DelayRunsOutInTheThirdPass", 1.0f, 0, 1, 0.4f, {3}, 3},
        FiringCase{"ZeroIntervalCountedFiresInConsecutivePasses", 0, 0, 3, 0.1f, {1, 2, 3}, 3},
        FiringCase{"LoopNumZeroFiresOnce", 0, 0, 0, 0.1f, {1}, 1},
        FiringCase{"NegativeLoopNumFiresOnce", 0, 0, -5, 0.1f, {1}, 1},
        // Overshoot of 0.25 s carried into the next interval: 0.75 - 0.25 = 0.5 left.
        FiringCase{"CountedCarriesTheOvershoot", 0.75f, 0.75f, 2, 0.5f, {2, 3}, 3},
        // Endless restarts a full interval after each firing.
        FiringCase{"EndlessDropsTheOvershoot", 0.75f, 0.75f, TimerManager::LOOP_FOREVER, 0.5f, {2, 4, 6, 8}, 0},
        // Interval shorter than the frame: at most one firing per pass.
        FiringCase{"ShortIntervalFiresOncePerPass", 0, 0.1f, 4, 0.5f, {1, 2, 3, 4}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay goes 0.05, then -0.05 in the second pass, which runs start and the first action. The
// next interval is 0.1 - 0.05 = 0.05, so the third pass runs the last action and the completion.
TEST_F(Timers, OnStartRunsOnceJustBeforeTheFirstAction) {
    TimerManager::Start("s", Note("action"), 0.15f, 0.1f, 2, Note("complete"), Note("start"));
    EXPECT_TRUE(trace.empty());
    Pass(0.1f);
    EXPECT_TRUE(trace.empty());
    Pass(0.1f);
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "action", "action", "complete"}));
}

// The old timer had 0.5 s left when it was replaced. Had the new one inherited that, it would fire
// in the first pass after the restart; it needs two. The old completion callback is dropped
// without running.
TEST_F(Timers, KeyedStartReplacesTheHeldTimerReusingItsRecordWithoutCompletingIt) {
    TimerManager::Start("k", Note("old"), 1.0f, 0, 1, Note("old complete"));
    Pass(0.5f);
    const size_t cached = TimerManager::CachedCount();
    TimerManager::Start("k", Note("new"), 1.0f);
    EXPECT_EQ(TimerManager::CachedCount(), cached);  // the same record was taken back
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);
    Pass(0.5f);
    EXPECT_TRUE(trace.empty());  // the new timer counts its own full delay
    Pass(0.5f);
    EXPECT_EQ(trace, std::vector<std::string>{"new"});
}

// Unlike Start, StartMulit runs the held timer's completion inside the call, though that timer's
// action may never have fired, as with a. For b it therefore runs twice: once from the pass and
// once from the replacement.
TEST_F(Timers, StartMulitCompletesTheHeldTimerEvenWhenItHasCompletedAlready) {
    TimerManager::Start("m", Note("a"), 0, 0, 1, Note("a complete"));
    TimerManager::StartMulit("m", Note("b"), 0, 0, 1, Note("b complete"));
    EXPECT_EQ(trace, std::vector<std::string>{"a complete"});
    Pass(0.1f);  // b fires and completes; it stays in the store until the next pass
    TimerManager::StartMulit("m", Note("c"));
    EXPECT_EQ(trace, (std::vector<std::string>{"a complete", "b", "b complete", "b complete"}));
}

TEST_F(Timers, ACompletionThatRestartsItsOwnKeyCountsFromTheNextPass) {
    int fired = 0;
    std::function<void()> restart;
    // The callback captures the variable by reference so that it can name itself, which is why
    // restart is declared before it is assigned. One run is still pending when the test ends;
    // TearDown can drop it because StopAll runs no completion.
    restart = [&] { TimerManager::Start("loop", [&] { ++fired; }, 0, 0, 1, restart); };
    restart();
    for (int i = 1; i <= 4; ++i) {
        Pass(0.1f);
        EXPECT_EQ(fired, i);
    }
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);
}

TEST_F(Timers, AnActionThatRestartsItsOwnKeyLeavesTheNewRunAlone) {
    int second = 0;
    TimerManager::Start("self", [&] { TimerManager::Start("self", [&] { ++second; }, 0.25f); });
    Pass(0.1f);
    // The old run had a single loop, so finishing its bookkeeping on the shared key would have
    // completed the new timer. The new one keeps its own delay: 0.25, 0.15, then -0.05 in the
    // third pass.
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);  // not completed by the old run's re-arm
    Pass(0.1f);
    EXPECT_EQ(second, 0);
    Pass(0.2f);
    EXPECT_EQ(second, 1);
}

TEST_F(Timers, StopOfATimerCompletedThisFrameChangesNothingAndAStartStillReplacesIt) {
    TimerManager::Start("k", Note("first"));
    Pass(0.1f);
    // The completed timer is still in its store, so this finds it but has nothing left to stop.
    // Unknown and empty keys are ignored too, whereas starting with an empty key throws.
    TimerManager::Stop("k");
    TimerManager::Stop("unknown");
    TimerManager::Stop("");
    TimerManager::Start("k", Note("second"));
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

TEST_F(Timers, StopAllThenAKeyedStartInTheSameFrame) {
    TimerManager::Start("a", Note("a"), 0, 0, TimerManager::LOOP_FOREVER, Note("a complete"));
    TimerManager::Start(Note("anon"), 0.05f);
    // Stopped timers run neither their action nor their completion. The stop covers only what
    // exists at this moment, so b, started afterwards, still fires in the next pass.
    TimerManager::StopAll();
    TimerManager::Start("b", Note("b"));
    Pass(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"b"});
    EXPECT_EQ(TimerManager::AnonymousCount(), 0u);
    EXPECT_EQ(TimerManager::KeyedCount(), 1u);  // b, completed, until the next pass
}

// Quarters are exact in binary, so the rest reaches exactly 0. The first pause holds 0.25 of the
// delay and the second 0.25 of the interval; each spans 2.5 s of frames, yet one more pass after
// resuming is enough to fire.
TEST_F(Timers, PausedTimerKeepsItsRemainingDelayAndInterval) {
    int fired = 0;
    TimerManager::Start("p", [&] { ++fired; }, 0.5f, 0.5f, 3);
    Pass(0.25f);
    TimerManager::PauseOrResume("p", true);
    TimerManager::PauseOrResume("not held", true);
    for (int i = 0; i < 10; ++i) Pass(0.25f);
    EXPECT_EQ(fired, 0);
    TimerManager::PauseOrResume("p", false);
    Pass(0.25f);
    EXPECT_EQ(fired, 1);
    Pass(0.25f);
    TimerManager::PauseOrResume("p", true);
    for (int i = 0; i < 10; ++i) Pass(0.25f);
    TimerManager::PauseOrResume("p", false);
    Pass(0.25f);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, AnEmptyKeyIsRejectedWithoutChangingTheStores) {
    for (bool multi : {false, true}) {
        try {
            if (multi)
                TimerManager::StartMulit("", [] {});
            else
                TimerManager::Start(std::string_view(), [] {});
            FAIL() << "no error";
        } catch (const BaseFramework::ArgumentNullError& e) {
            EXPECT_EQ(e.paramName(), "key");
        }
    }
    EXPECT_EQ(TimerManager::KeyedCount(), 0u);
    EXPECT_EQ(TimerManager::AnonymousCount(), 0u);
}

// Keyed timers go in key order, not start order, so a runs before b although it was started later,
// and anon1 comes after both despite being started first.
TEST_F(Timers, APassVisitsKeysInOrderThenAnonymousTimersIncludingOnesStartedByKeyedCallbacks) {
    TimerManager::Start(Note("anon1"));
    TimerManager::Start("b", [&] {
        trace.push_back("b");
        TimerManager::Start(Note("anon from b"));   // visited in this pass
        TimerManager::Start("a2", Note("a2"));      // keyed: waits for the next pass
    });
    TimerManager::Start("a", Note("a"));
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "anon1", "anon from b"}));
    trace.clear();
    Pass(0.1f);
    EXPECT_EQ(trace, std::vector<std::string>{"a2"});
}

// A callback may grow the record table under the step that runs it, and may restart a key that
// the pass has still to visit: that key's record is re-initialised in place and stepped in turn.
TEST_F(Timers, ACallbackThatStartsManyTimersAndRestartsALaterKey) {
    TimerManager::Start("b", Note("b original"), 5.0f);
    TimerManager::Start("a", [&] {
        trace.push_back("a");
        for (int i = 0; i < 64; ++i) TimerManager::Start([] {}, 1.0f);
        TimerManager::Start("b", Note("b restarted"));
    }, 0, 0, 2, Note("a complete"));
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b restarted"}));
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b restarted", "a", "a complete", "b restarted"}));
    // Two runs of a start 64 timers each, and a delay of 1.0 s keeps them all pending after two
    // passes of 0.1 s.
    EXPECT_EQ(TimerManager::AnonymousCount(), 128u);
}

TEST_F(Timers, AFailingActionLeavesThePassAndFiresAgainNextPassWithoutItsOnStart) {
    int attempts = 0;
    TimerManager::Start("a", [&] {
        trace.push_back("a");
        if (++attempts == 1) throw std::runtime_error("boom");
    }, 0, 0, 1, {}, Note("start"));
    TimerManager::Start("b", Note("b"));
    // The exception leaves OnUpdate, so b is not reached in this pass. The failed attempt does not
    // use up a's only loop, so a fires again in the next pass, and b then gets its turn.
    EXPECT_THROW(Pass(0.1f), std::runtime_error);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "a"}));
    Pass(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "a", "a", "b"}));
}

}  // namespace
