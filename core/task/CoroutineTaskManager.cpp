/*
 * Starts task chains and keeps a list of them, so that chains whose host has gone can be taken
 * back when a scene unloads. Execute subscribes if needed, supplies a host, lists the task and
 * starts it. A task's _listed flag mirrors its entry in _tasks, so code that removes an entry also
 * clears the flag.
 */
#include "core/task/CoroutineTaskManager.h"

#include <algorithm>

#include "core/log/Log.h"
#include "core/task/CoroutineTaskExecutor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace BaseFramework {

void CoroutineTaskManager::OnInit() { EnsureSubscribed(); }

void CoroutineTaskManager::Dispose() {
    std::vector<CoroutineTask*> tasks;
    // Swapped out first, so callbacks run by the recycling cannot change the vector being walked.
    tasks.swap(_tasks);
    for (CoroutineTask* task : tasks) {
        task->_listed = false;
        task->ReturnToPool();
    }
    Unsubscribe();
    Singleton<CoroutineTaskManager>::Dispose();
}

void CoroutineTaskManager::EnsureSubscribed() {
    // A live marker means this world is already subscribed; after a teardown it reads null and the
    // next Execute subscribes again.
    if (_worldAlive) return;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    _world = world;
    _worldAlive = world->CreateAssetObject("CoroutineTaskManager");
    _listener = world->AddSceneUnloadedListener([this] { CheckAndRecycleTask(); });
}

void CoroutineTaskManager::Unsubscribe() {
    // _world is a raw pointer, so it is used only while the marker shows that world still exists.
    if (engine::SceneObject* alive = _worldAlive.Get()) {
        _world->RemoveSceneUnloadedListener(_listener);
        _world->DestroyAssetTree(alive);
    }
    _worldAlive.Reset();
    _world = nullptr;
}

CoroutineTask* CoroutineTaskManager::Execute(CoroutineTask* task) {
    EnsureSubscribed();
    if (!task->behaviour || task->behaviour->IsDestroying()) task->behaviour = CoroutineTaskExecutor::instance();
    // Each task is listed once: its object is reused chain after chain, and an entry per
    // execution would grow the list (and the log lines of a check) without bound.
    if (!task->_listed) {
        // Prunes only when the push would reallocate: with 4 entries in capacity 4, one of them
        // recycled, 3 remain and the new task fits.
        if (_tasks.size() == _tasks.capacity()) DropRecycledEntries();
        task->_listed = true;
        _tasks.push_back(task);
    }
    // Listed before starting, because a chain of actions alone can finish and be recycled inside
    // this call.
    task->ExecuteInternal();
    return task;
}

void CoroutineTaskManager::DropRecycledEntries() {
    std::erase_if(_tasks, [](CoroutineTask* t) {
        if (!t->isRecycled()) return false;
        t->_listed = false;
        return true;
    });
}

void CoroutineTaskManager::CheckAndRecycleTask() {
    // Collected first: recycling runs callbacks, which may execute or recycle other tasks.
    std::vector<CoroutineTask*> collected;
    for (CoroutineTask* task : _tasks)
        if (task && task->ShouldRecycle() && !task->isRecycled()) collected.push_back(task);
    for (CoroutineTask* task : collected) RecycleTask(task);
}

void CoroutineTaskManager::CheckAndRecycleTask(CoroutineTask* task) {
    if (task && task->ShouldRecycle() && !task->isRecycled()) RecycleTask(task);
}

void CoroutineTaskManager::RecycleTask(CoroutineTask* task) {
    Log::I("CoroutineTaskManager", "Recycle coroutine task [{0}]", task->name);
    task->ReturnToPool();
    Unlist(task);
}

void CoroutineTaskManager::Unlist(CoroutineTask* task) {
    auto it = std::find(_tasks.begin(), _tasks.end(), task);
    if (it == _tasks.end()) return;
    _tasks.erase(it);
    task->_listed = false;
}

}  // namespace BaseFramework
