#pragma once
#include <memory>

#include "core/task/Task.h"

namespace BaseFramework {

namespace detail {
struct RunableWorker;
}

/// A task whose work (doAction) runs on a worker thread after `delayTime` seconds. Its start
/// and cancel run on the caller's (main) thread; its finish (onFinish and the return to the
/// pool) is handed back to the main thread and runs at the next DispatchFinished, which the
/// executor object calls every frame.
class RunableTask final : public Task<RunableTask> {
public:
    std::shared_ptr<detail::RunableWorker> thread;  ///< the worker while it runs
    float delayTime = 0;                            ///< seconds the worker sleeps before the work

    RunableTask* Delay(float delay) {
        delayTime = delay;
        return this;
    }
    /// Runs onStart, then starts a detached worker that sleeps, runs the work and reports back.
    void ExecuteInternal() override;
    /// Tells the worker to stop (a sleeping worker wakes at once; work already running is let
    /// finish, but its result is dropped), then onCancel and back to the pool.
    void DoCancel() override;
    void OnRecycle() override;
    using Task<RunableTask>::OnRecycle;

    /// Main thread: finishes every task whose worker is done and that still waits for it.
    static void DispatchFinished();
    /// True when some worker has reported and waits for DispatchFinished.
    static bool HasFinishedWork();
};

}  // namespace BaseFramework
