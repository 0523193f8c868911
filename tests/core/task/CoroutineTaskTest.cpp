#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pool/SimplePool.h"
#include "core/task/CoroutineTaskExecutor.h"
#include "core/task/CoroutineTaskExtension.h"
#include "core/task/CoroutineTaskManager.h"
#include "core/task/TaskHelper.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;
using engine::LogSeverity;

namespace {

class ChainHost : public engine::Behaviour {};

class Chains : public ::testing::Test {
protected:
    void SetUp() override {
        hostObject = world.CreateObject("Host");
        host = hostObject->AddComponent<ChainHost>();
    }
    void TearDown() override {
        // Chains a test left running go back to the pool, so that checks of later tests see none.
        CoroutineTaskManager::instance()->Dispose();
        for (CoroutineTask* t : _held) t->ReturnToPool();
    }
    // Empties the task pool's cache, so that the next task to come back is the next one handed out.
    void DrainTaskCache() {
        while (CachedTasks() > 0) _held.push_back(TaskHelper::Create<CoroutineTask>().Get());
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    CoroutineTask::Callback Note(std::string what) {
        return [this, what] { trace.push_back(what); };
    }
    static size_t CachedTasks() { return SimplePool<CoroutineTask>::instance()->CachedCount(); }

    testsupport::LogCapture log;
    engine::World world;
    engine::SceneObject* hostObject = nullptr;
    ChainHost* host = nullptr;
    std::vector<std::string> trace;

private:
    std::vector<CoroutineTask*> _held;
};

TEST_F(Chains, ADelayThenAnActionRunsAfterTheDelayAndTheTaskGoesBackRightAfter) {
    CoroutineTaskHandle chain = CoroutineTaskExtension::Delay(host, 0.4f)->Do(Note("a"))->Execute();
    CoroutineTask* task = chain.Get();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->name, "Host_delay_0.4");
    EXPECT_EQ(task->status, TaskStatus::Executing);
    const size_t cached = CachedTasks();
    Frames(3);
    EXPECT_TRUE(trace.empty());
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_TRUE(task->isRecycled());
    EXPECT_FALSE(chain);  // the use has ended: the handle is stale
    EXPECT_EQ(task->status, TaskStatus::Done);
    EXPECT_EQ(CachedTasks(), cached + 1);
    EXPECT_TRUE(task->streams.empty());
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(Chains, ActionsBeforeTheFirstWaitRunInsideExecute) {
    CoroutineTask* task = CoroutineTaskExtension::CreatCoroutineTask(host).Get();
    EXPECT_EQ(task->name, "Host");
    task->OnStart(Note("start"))->Do(Note("a"))->Do(Note("b"))->OnFinish(Note("finish"))->Execute();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "a", "b", "finish"}));
    EXPECT_TRUE(task->isRecycled());
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
}

TEST_F(Chains, OneDelayStepTakesItsDelaysInOrderWithZeroAsOneFrame) {
    int frame = 0;
    int ranAt = 0;
    TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->Delay(0.5f, 0, 0.5f)->Do([&] { ranAt = frame; })->Execute();
    for (frame = 1; frame <= 14; ++frame) world.Step(0.125f);
    EXPECT_EQ(ranAt, 4 + 1 + 4);
}

struct MinCase {
    const char* name;
    float min;
    float stepSeconds;  // below 0: no steps at all
    int finishFrame;  // frames of 0.1 s
};

class MinimumLength : public Chains, public ::testing::WithParamInterface<MinCase> {};

TEST_P(MinimumLength, FinishesNoEarlierThanMinRealSeconds) {
    const MinCase& c = GetParam();
    int frame = 0;
    int finishedAt = 0;
    int stepsAt = 0;
    CoroutineTaskHandle task = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->SetMin(c.min);
    if (c.stepSeconds >= 0) task->Delay(c.stepSeconds)->Do([&] { stepsAt = frame; });
    task->OnFinish([&] { finishedAt = frame; })->Execute();
    for (frame = 1; frame <= 30; ++frame) world.Step(0.1f);
    EXPECT_EQ(finishedAt, c.finishFrame);
    EXPECT_LE(stepsAt, finishedAt);
}

INSTANTIATE_TEST_SUITE_P(Table, MinimumLength,
                         ::testing::Values(MinCase{"ShortStepsWaitForMin", 1.0f, 0.2f, 10},
                                           MinCase{"LongStepsFinishRightAfterTheLastStep", 1.0f, 2.0f, 20},
                                           MinCase{"NoStepsWaitMinGameSeconds", 0.25f, -1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chains, WaitStepsRunRoutinesInstructionsAndPredicates) {
    struct Countdown : engine::WaitInstruction {
        int left = 2;
        bool KeepWaiting() override { return left-- > 0; }
    } countdown;
    bool open = false;
    auto routine = [](std::vector<std::string>& t) -> engine::Routine {
        t.push_back("routine begins");
        co_await engine::NextFrame{};
        t.push_back("routine ends");
    };
    TaskHelper::Create<CoroutineTask>()
        ->SetBehaviour(host)
        ->Delay(routine(trace), engine::Routine())
        ->Do(Note("after routines"))
        ->Delay(&countdown)
        ->Do(Note("after instruction"))
        ->Delay([&] { return open; })
        ->Do(Note("after predicate"))
        ->Execute();
    EXPECT_EQ(trace, std::vector<std::string>{"routine begins"});
    Frames(2);
    EXPECT_EQ(trace.back(), "after routines");
    Frames(3);
    EXPECT_EQ(trace.back(), "after instruction");
    Frames(3);
    EXPECT_EQ(trace.back(), "after instruction");
    open = true;
    Frames(1);
    EXPECT_EQ(trace.back(), "after predicate");
}

TEST_F(Chains, StepsAppendedWhileTheChainRunsRunInTheSamePass) {
    CoroutineTaskHandle task = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host);
    task->Delay(0.1f)->Do([&] {
        trace.push_back("a");
        task->Do(Note("appended"));
    });
    task->Execute();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "appended"}));
}

TEST_F(Chains, AChainWithoutAHostRunsOnTheExecutor) {
    CoroutineTask* task = TaskHelper::Create<CoroutineTask>()->Delay(0.1f)->Do(Note("a")).Get();
    task->AutoRecycle(false)->Execute();
    EXPECT_EQ(task->GetBehaviour(), CoroutineTaskExecutor::instance());
    EXPECT_EQ(task->GetBehaviour()->GetName(), "BaseFramework.CoroutineTaskExecutor");
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_EQ(task->status, TaskStatus::Done);
    task->ReturnToPool();
}

TEST_F(Chains, AChainWhoseHostIsDeactivatedStopsAndIsRecycledAtTheNextSceneUnload) {
    CoroutineTask* task = CoroutineTaskExtension::Delay(host, 1.0f)->Do(Note("a"))->OnCancel(Note("cancel")).Get();
    task->OnFinish(Note("finish"))->Execute();
    Frames(2);
    hostObject->SetActive(false);
    Frames(10);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(task->status, TaskStatus::Executing);
    EXPECT_FALSE(task->isRecycled());

    world.UnloadScene();
    world.Step(0.1f);
    EXPECT_TRUE(task->isRecycled());
    EXPECT_TRUE(trace.empty());  // neither finish nor cancel runs
    EXPECT_EQ(log.Texts(LogSeverity::Plain),
              std::vector<std::string>{"[CoroutineTaskManager] Recycle coroutine task [Host_delay_1]"});
}

// Regression: a chain executed on a disabled host (its object active) never started, stayed
// Executing and no check ever took it back, so its pooled task leaked. It now goes back at the next
// check like a chain whose host went away: silently, with the recycle line, whatever the host does
// meanwhile.
TEST_F(Chains, AChainWhoseHostIsDisabledAtExecuteIsRecycledAtTheNextCheck) {
    host->SetEnabled(false);
    CoroutineTaskHandle chain =
        CoroutineTaskExtension::Delay(host, 0.1f)->Do(Note("a"))->OnFinish(Note("finish"))->OnCancel(Note("cancel"))->Execute();
    CoroutineTask* task = chain.Get();
    ASSERT_NE(task, nullptr);
    Frames(3);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(task->status, TaskStatus::Executing);
    host->SetEnabled(true);  // too late: nothing starts the chain now
    Frames(3);
    EXPECT_TRUE(trace.empty());

    world.UnloadScene();
    world.Step(0.1f);
    EXPECT_TRUE(task->isRecycled());
    EXPECT_FALSE(chain);
    EXPECT_TRUE(trace.empty());  // neither finish nor cancel runs
    EXPECT_EQ(log.Texts(LogSeverity::Plain),
              std::vector<std::string>{"[CoroutineTaskManager] Recycle coroutine task [Host_delay_0.1]"});
}

// Routines go on while their host is disabled, so a chain that did start is no leak: a check
// leaves it running.
TEST_F(Chains, AStartedChainWhoseHostIsDisabledLaterKeepsRunning) {
    CoroutineTaskHandle chain = CoroutineTaskExtension::Delay(host, 0.2f)->Do(Note("a"))->Execute();
    Frames(1);
    host->SetEnabled(false);
    TaskHelper::CheckAndRecycle(chain);
    TaskHelper::CheckAndRecycle();
    EXPECT_TRUE(chain);
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_FALSE(chain);
}

// Regression: a caller that kept its chain past the chain's end held a plain pointer to a pooled
// object, and its Cancel reached whichever chain the object served next.
TEST_F(Chains, AHandleKeptPastItsChainsEndCannotTouchTheNextChainOnTheSameObject) {
    DrainTaskCache();
    CoroutineTaskHandle first = CoroutineTaskExtension::Delay(host, 0.1f)->Do(Note("first ran"))->Execute();
    CoroutineTask* object = first.Get();
    Frames(1);
    ASSERT_EQ(trace, std::vector<std::string>{"first ran"});
    ASSERT_FALSE(first);

    CoroutineTaskHandle second =
        CoroutineTaskExtension::Delay(host, 0.3f)->Do(Note("second ran"))->OnCancel(Note("second cancelled"))->Execute();
    ASSERT_EQ(second.Get(), object);  // the pool handed the same object out again
    first->Cancel();
    first->Do(Note("added through the stale handle"))->Execute();
    EXPECT_FALSE(first->ReturnToPool());
    TaskHelper::CheckAndRecycle(first);
    EXPECT_EQ(object->status, TaskStatus::Executing);
    EXPECT_FALSE(object->isRecycled());
    EXPECT_TRUE(log.Texts(LogSeverity::Warning).empty());  // a stale handle does nothing, silently

    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"first ran", "second ran"}));
    EXPECT_FALSE(second);
}

TEST_F(Chains, CancelStopsAnExecutingChainAndOnlyWarnsOtherwise) {
    CoroutineTask* task = CoroutineTaskExtension::Delay(host, 0.2f)->Do(Note("a"))->OnCancel(Note("cancel")).Get();
    task->Execute();
    Frames(1);
    task->Cancel();
    EXPECT_EQ(task->status, TaskStatus::Canceled);
    EXPECT_TRUE(task->isRecycled());
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
    Frames(5);
    EXPECT_EQ(trace, std::vector<std::string>{"cancel"});

    CoroutineTaskHandle done = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->AutoRecycle(false)->Do(Note("b"))->Execute();
    done->Cancel();
    CoroutineTaskHandle fresh = TaskHelper::Create<CoroutineTask>();
    fresh->Cancel();
    EXPECT_EQ(log.Texts(LogSeverity::Warning),
              (std::vector<std::string>{
                  "[Task<BaseFramework.CoroutineTask>] cancel failed! you can only cancel executing task, current status is Done",
                  "[Task<BaseFramework.CoroutineTask>] cancel failed! you can only cancel executing task, current status is Unexecuted"}));
    done->ReturnToPool();
    fresh->ReturnToPool();
}

// A chain cancelled from its own step goes back to the pool at once and may serve the next chain
// inside the same callback; the first chain's routine must then leave the object alone.
TEST_F(Chains, ACancelFromAStepLetsTheTaskServeANewChainUntouched) {
    DrainTaskCache();
    CoroutineTask* first = CoroutineTaskExtension::Delay(host, 0.1f)->Name("first").Get();
    CoroutineTask* second = nullptr;
    first->Do([&] {
             first->Cancel();
             second = CoroutineTaskExtension::Delay(host, 0.3f)->Name("second")->Do(Note("second ran")).Get();
             second->Execute();
         })
        ->Do(Note("first's later step"))
        ->OnCancel(Note("first cancelled"))
        ->Execute();
    Frames(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first);  // the pool handed the same object out again
    EXPECT_EQ(second->status, TaskStatus::Executing);
    EXPECT_EQ(second->name, "second");
    EXPECT_EQ(trace, std::vector<std::string>{"first cancelled"});
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"first cancelled", "second ran"}));
    EXPECT_TRUE(second->isRecycled());
}

TEST_F(Chains, AFinishCallbackThatReusesTheTaskIsNotRecycledByTheFinishedRun) {
    DrainTaskCache();
    CoroutineTask* reused = nullptr;
    CoroutineTask* task = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->Delay(0.1f).Get();
    task->OnFinish([&] {
        task->ReturnToPool();
        reused = CoroutineTaskExtension::Delay(host, 0.1f)->Do(Note("reused ran")).Get();
        reused->Execute();
    });
    task->Execute();
    Frames(1);
    ASSERT_EQ(reused, task);
    EXPECT_FALSE(reused->isRecycled());
    Frames(1);
    EXPECT_EQ(trace, std::vector<std::string>{"reused ran"});
}

TEST_F(Chains, AUserMayReturnAChainEarlyWhichStopsItsRoutine) {
    CoroutineTaskHandle task = CoroutineTaskExtension::Delay(host, 0.5f)->Do(Note("a"))->Execute();
    Frames(1);
    EXPECT_TRUE(task->ReturnToPool());
    EXPECT_FALSE(task->ReturnToPool());  // once only
    EXPECT_EQ(world.LiveRoutineCount(), 0u);
    Frames(10);
    EXPECT_TRUE(trace.empty());
}

// Every catapult shot executes a chain; the manager's list must not grow with each one.
TEST_F(Chains, TheManagerListsEachTaskObjectOnceHoweverOftenItIsReused) {
    for (int i = 0; i < 200; ++i) {
        CoroutineTaskHandle t = CoroutineTaskExtension::Delay(host, 0)->Do([] {})->Execute();
        world.Step(0.1f);
        ASSERT_FALSE(t) << i;
    }
    EXPECT_LT(CoroutineTaskManager::instance()->ListedCount(), 8u);

    // A lost host is reported once per task, not once per past execution of its object.
    CoroutineTaskExtension::Delay(host, 1.0f)->Execute();
    hostObject->SetActive(false);
    TaskHelper::CheckAndRecycle();
    EXPECT_EQ(log.Texts(LogSeverity::Plain).size(), 1u) << ::testing::PrintToString(log.Texts(LogSeverity::Plain));
}

TEST_F(Chains, AReusedTaskDoesNotInheritThePreviousUsersSettings) {
    DrainTaskCache();
    CoroutineTask* kept = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->AutoRecycle(false)->Do(Note("a")).Get();
    kept->Execute();
    EXPECT_FALSE(kept->isRecycled());
    kept->ReturnToPool();
    CoroutineTask* next = CoroutineTaskExtension::Delay(host, 0)->Do(Note("b")).Get();
    ASSERT_EQ(next, kept);
    EXPECT_TRUE(next->autoRecycle);
    next->Execute();
    Frames(1);
    EXPECT_TRUE(next->isRecycled());

    // Nor does a minimum length carry over.
    kept = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->SetMin(5.0f)->Do(Note("c")).Get();
    kept->Cancel();  // not executing: only a warning
    kept->ReturnToPool();
    next = TaskHelper::Create<CoroutineTask>()->SetBehaviour(host)->Do(Note("d")).Get();
    ASSERT_EQ(next, kept);
    EXPECT_EQ(next->GetMin(), 0.0f);
    next->Execute();
    Frames(1);
    EXPECT_TRUE(next->isRecycled());
}

TEST_F(Chains, AFailingStepEndsTheRoutineAndLeavesTheTaskExecuting) {
    CoroutineTaskHandle task = CoroutineTaskExtension::Delay(host, 0.1f)
                                   ->Do([] { throw std::runtime_error("step failed"); })
                                   ->Do(Note("later"))
                                   ->Execute();
    Frames(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(task.Get()->status, TaskStatus::Executing);
    EXPECT_EQ(log.Texts(LogSeverity::Exception).size(), 1u);
    task->ReturnToPool();
}

}  // namespace
