#include "core/task/RunableTask.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/task/CoroutineTaskExecutor.h"
#include "engine/scene/World.h"

namespace BaseFramework {

namespace detail {
// What the main thread and one worker share; the worker never touches the task object itself,
// which may go back to its pool and serve another run while the worker still sleeps or works.
struct RunableWorker {
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
};
}  // namespace detail

namespace {

// Finished runs waiting for the main thread: the pools are main-thread structures, so a worker
// only posts (task, run) here under the mutex and the main thread does the finishing.
struct HandOff {
    std::mutex mutex;
    std::vector<std::pair<RunableTask*, RunableTask::RunId>> done;
};

HandOff& Finished() {
    // Never destroyed: a detached worker may still post while the process exits.
    static HandOff* handOff = new HandOff();
    return *handOff;
}

void StopWorker(const std::shared_ptr<detail::RunableWorker>& worker) {
    if (!worker) return;
    {
        std::lock_guard lock(worker->mutex);
        worker->cancelled = true;
    }
    worker->wake.notify_all();
}

}  // namespace

void RunableTask::ExecuteInternal() {
    if (status != TaskStatus::Unexecuted) return;
    const RunId run = _run;
    Start();
    if (_run != run) return;
    // The work moves to the worker: the task's lists stay main-thread data.
    std::vector<Callback> work;
    work.swap(doAction);
    auto worker = std::make_shared<detail::RunableWorker>();
    thread = worker;
    const int sleepMs = delayTime > 0 ? static_cast<int>(delayTime * 1000) : 0;
    // Something must drain the hand-off on the main thread each frame.
    if (engine::World::CurrentOrNull()) CoroutineTaskExecutor::instance();
    std::thread([worker, task = this, run, sleepMs, work = std::move(work)]() mutable {
        {
            std::unique_lock lock(worker->mutex);
            if (sleepMs > 0)
                worker->wake.wait_for(lock, std::chrono::milliseconds(sleepMs), [&] { return worker->cancelled; });
            if (worker->cancelled) return;
        }
        for (Callback& f : work)
            if (f) f();
        {
            std::lock_guard lock(worker->mutex);
            if (worker->cancelled) return;
        }
        HandOff& handOff = Finished();
        std::lock_guard lock(handOff.mutex);
        handOff.done.emplace_back(task, run);
    }).detach();  // a background worker: it does not keep the process alive
}

void RunableTask::DoCancel() {
    StopWorker(thread);
    thread.reset();
    Task<RunableTask>::DoCancel();
}

void RunableTask::OnRecycle() {
    Task<RunableTask>::OnRecycle();
    // A task returned early leaves nothing behind that could still report for it.
    StopWorker(thread);
    thread.reset();
}

void RunableTask::DispatchFinished() {
    std::vector<std::pair<RunableTask*, RunableTask::RunId>> batch;
    {
        HandOff& handOff = Finished();
        std::lock_guard lock(handOff.mutex);
        if (handOff.done.empty()) return;
        batch.swap(handOff.done);
    }
    for (auto& [task, run] : batch) {
        if (task->_run != run || task->status != TaskStatus::Executing) continue;  // cancelled or recycled
        task->thread.reset();
        task->Finish();
    }
}

bool RunableTask::HasFinishedWork() {
    HandOff& handOff = Finished();
    std::lock_guard lock(handOff.mutex);
    return !handOff.done.empty();
}

}  // namespace BaseFramework
