#include "core/task/CoroutineTask.h"

#include <vector>

#include "core/pool/SimplePool.h"
#include "core/task/CoroutineTaskManager.h"
#include "engine/scene/Clock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {
namespace {
CoroutineTaskStream* NewStream() { return SimplePool<CoroutineTaskStream>::instance()->Init()->Pop(); }
}  // namespace

CoroutineTask* CoroutineTask::Do(std::span<Callback> actions) {
    for (Callback& action : actions) streams.push_back(NewStream()->Set(std::move(action)));
    return this;
}

CoroutineTask* CoroutineTask::Delay(std::function<bool()> waitUntil) { return AddWait(WaitPredicate(std::move(waitUntil))); }

CoroutineTask* CoroutineTask::AddWait(engine::Routine wait) {
    streams.push_back(NewStream()->Set(std::move(wait)));
    return this;
}

CoroutineTask* CoroutineTask::Execute() { return CoroutineTaskManager::instance()->Execute(this); }

void CoroutineTask::ExecuteInternal() {
    if (status != TaskStatus::Unexecuted) return;
    const RunId run = _run;
    Start();
    if (_run != run) return;  // an onStart callback sent the task back already
    engine::Behaviour* host = behaviour.Get();
    if (!host || host->IsDestroying() || !host->IsActiveAndEnabled()) {
        // Stays Executing. Nothing starts it later, not even enabling the host again, so the
        // manager's checks take it back as they take a chain whose host went away.
        _stalled = true;
        return;
    }
    KeepRoomForRuns();
    engine::RoutineHandle handle = host->GetWorld().StartRoutine(host, Run(this, run));
    // The first part runs inside StartRoutine: a chain of actions only has finished (and may
    // serve another chain already), so the handle is kept only while this run is current.
    if (_run == run) coroutine = handle;
}

void CoroutineTask::OnRecycle() {
    Task<CoroutineTask>::OnRecycle();
    if (coroutine) {
        // A destroyed host has had its routines stopped already; the handle may even name a
        // routine of a newer world.
        if (engine::Behaviour* host = behaviour.Get()) host->GetWorld().StopRoutine(coroutine);
    }
    behaviour.Reset();
    coroutine = {};
    for (size_t i = 0; i < streams.size(); ++i) streams[i]->ReturnToPool();
    streams.clear();
}

bool CoroutineTask::ShouldRecycle() const {
    if (_stalled) return true;
    engine::Behaviour* host = behaviour.Get();
    if (!host || host->IsDestroying()) return true;
    engine::SceneObject* object = host->GetSceneObject();
    return object->IsDestroying() || !object->IsActiveInHierarchy();
}

// A chain's routine frame comes from the engine's blocks of the thread that starts it. Room for
// a busy battle's chains at once is made there at the first chain (frames made and let go, never
// started), so that a new high of chains at once in play takes no slab from the heap.
void CoroutineTask::KeepRoomForRuns() {
    thread_local bool kept = false;
    if (kept) return;
    kept = true;
    std::vector<engine::Routine> frames;
    frames.reserve(KEPT_RUNS);
    for (std::size_t i = 0; i < KEPT_RUNS; ++i) frames.push_back(Run(nullptr, RunId{}));
}

// The chain's routine. The task can go back to its pool from inside a step (Finish with
// autoRecycle, Cancel from an action or a nested routine) and serve another chain at once; the
// engine frees a stopped routine only when it suspends, so after every step the routine checks
// that the task still serves this run before it touches it again.
engine::Routine CoroutineTask::Run(CoroutineTask* task, RunId run) {
    const double start = engine::Time::realtimeSinceStartup();
    if (task->streams.empty()) {
        co_await engine::WaitSeconds{task->min};
        if (task->_run != run) co_return;
        task->Finish();
        co_return;
    }
    // The count is read at every step: steps appended while the chain runs are run too.
    for (size_t i = 0; i < task->streams.size(); ++i) {
        CoroutineTaskStream* step = task->streams[i];
        if (step->streamType == StreamType::Wait) {
            if (step->enumerator)
                co_await std::move(step->enumerator);
            else
                co_await engine::NextFrame{};
        } else if (step->action) {
            // Moved out: recycling the step while its callback runs would destroy the closure.
            std::function<void()> action = std::move(step->action);
            action();
        }
        if (task->_run != run) co_return;
    }
    while (engine::Time::realtimeSinceStartup() - start < static_cast<double>(task->min)) {
        co_await engine::NextFrame{};
        if (task->_run != run) co_return;
    }
    task->Finish();
}

engine::Routine CoroutineTask::WaitDelays(detail::InlineList<float, 4> delays) {
    if (delays.size() == 0) {
        co_await engine::NextFrame{};
        co_return;
    }
    for (size_t i = 0; i < delays.size(); ++i) co_await engine::WaitSeconds{delays[i]};
}

engine::Routine CoroutineTask::WaitRoutines(detail::InlineList<engine::Routine, 4> routines) {
    if (routines.size() == 0) {
        co_await engine::NextFrame{};
        co_return;
    }
    for (size_t i = 0; i < routines.size(); ++i) {
        if (routines[i])
            co_await std::move(routines[i]);
        else
            co_await engine::NextFrame{};
    }
}

engine::Routine CoroutineTask::WaitInstructions(detail::InlineList<engine::WaitInstruction*, 4> instructions) {
    if (instructions.size() == 0) {
        co_await engine::NextFrame{};
        co_return;
    }
    for (size_t i = 0; i < instructions.size(); ++i) co_await instructions[i];
}

engine::Routine CoroutineTask::WaitPredicate(std::function<bool()> predicate) {
    if (!predicate) {
        co_await engine::NextFrame{};  // nothing to wait for
        co_return;
    }
    co_await engine::WaitUntil{std::move(predicate)};
}

}  // namespace BaseFramework
