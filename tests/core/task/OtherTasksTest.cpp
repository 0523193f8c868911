/*
 * Checks two kinds of pooled task: one that runs its callbacks synchronously inside Execute, and
 * one that waits and works on a separate thread but finishes on the main thread. The threaded
 * cases need world frames to be stepped after Execute until the task has gone back to its pool, so
 * they poll with a bounded loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/task/RunableTask.h"
#include "core/task/SimpleTask.h"
#include "core/task/TaskHelper.h"
#include "engine/scene/World.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;

namespace {

TEST(SimpleTask, RunsStartWorkAndFinishAtOnceAndAgainOnALaterExecute) {
    std::vector<std::string> trace;
    SimpleTask* task = TaskHelper::Create<SimpleTask>()
                           ->AutoRecycle(false)
                           ->OnStart([&] { trace.push_back("start"); })
                           ->Do([&] { trace.push_back("work"); }, nullptr, [&] { trace.push_back("more work"); })
                           ->OnFinish([&] { trace.push_back("finish"); })
                           .Get();
    EXPECT_EQ(task->doAction.size(), 2u);  // an absent callback adds nothing
    task->Execute();
    EXPECT_EQ(task->status, TaskStatus::Done);
    // AutoRecycle(false) keeps the finished task out of the pool with its callbacks attached, so a
    // second Execute replays the whole sequence.
    task->Execute();
    EXPECT_EQ(trace, (std::vector<std::string>{"start", "work", "more work", "finish", "start", "work", "more work",
                                               "finish"}));
    task->ReturnToPool();
    EXPECT_TRUE(task->onStart.empty() && task->doAction.empty() && task->onFinish.empty());
    EXPECT_EQ(TaskHelper::Create<SimpleTask>().Get()->status, TaskStatus::Unexecuted);
}

class Worker : public ::testing::Test {
protected:
    // Drives frames until the predicate holds (worker threads run on the wall clock).
    template <typename P>
    bool FramesUntil(P done) {
        // The bound turns a lost finish into a failure instead of a hang: 400 rounds of 5 ms give
        // the worker at least 2 s of real time.
        for (int i = 0; i < 400 && !done(); ++i) {
            world.Step(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more because the condition may have become true during the last sleep.
        return done();
    }
    testsupport::LogCapture log;
    engine::World world;
};

TEST_F(Worker, WorkRunsOnTheWorkerAndTheFinishOnTheMainThread) {
    const std::thread::id main = std::this_thread::get_id();
    // Atomic because the worker writes these while the main thread may read them; finishedOn is
    // plain since the finish is expected on the main thread.
    std::atomic<bool> workedElsewhere{false};
    std::atomic<int> works{0};
    std::thread::id finishedOn;
    RunableTask* task = TaskHelper::Create<RunableTask>().Get();
    task->Delay(0.02f)
        ->Do([&] {
            workedElsewhere = std::this_thread::get_id() != main;
            ++works;
        })
        ->OnFinish([&] { finishedOn = std::this_thread::get_id(); })
        ->Execute();
    EXPECT_EQ(task->status, TaskStatus::Executing);
    ASSERT_TRUE(FramesUntil([&] { return task->isRecycled(); }));
    EXPECT_TRUE(workedElsewhere);
    EXPECT_EQ(works, 1);
    EXPECT_EQ(finishedOn, main);
    EXPECT_EQ(task->status, TaskStatus::Done);
}

TEST_F(Worker, CancelWakesASleepingWorkerWhichThenNeverWorks) {
    std::atomic<int> works{0};
    int finished = 0;
    int cancelled = 0;
    RunableTask* task = TaskHelper::Create<RunableTask>().Get();
    task->Delay(30.0f)->Do([&] { ++works; })->OnFinish([&] { ++finished; })->OnCancel([&] { ++cancelled; })->Execute();
    // Comes while the worker still has its 30 s delay ahead; the cancel callback and the return to
    // the pool both happen before this call returns.
    task->Cancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(task->isRecycled());
    // The same object may serve a new run at once; the old worker must not report for it.
    RunableTask* next = TaskHelper::Create<RunableTask>().Get();
    ASSERT_EQ(next, task);
    // Both runs share the finished counter, so a late report from the cancelled run would make it
    // 2 instead of 1.
    next->Delay(0)->OnFinish([&] { ++finished; })->Execute();
    ASSERT_TRUE(FramesUntil([&] { return next->isRecycled(); }));
    EXPECT_EQ(works, 0);
    EXPECT_EQ(finished, 1);
}

}  // namespace
