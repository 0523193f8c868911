#pragma once
#include <vector>

#include "core/singleton/Singleton.h"
#include "core/task/CoroutineTask.h"
#include "engine/scene/Ref.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace BaseFramework {

/// Executes task chains and recycles those whose host is gone; checks run at every scene unload
/// and whenever TaskHelper::CheckAndRecycle is called. Main thread only.
class CoroutineTaskManager final : public Singleton<CoroutineTaskManager> {
public:
    /// Subscribes to the scene-unloaded notice of the current world.
    void OnInit() override;
    /// Returns every listed task to its pool, forgets them and unsubscribes.
    void Dispose() override;

    /// Gives a hostless task the executor object as host, lists it and starts it.
    CoroutineTask* Execute(CoroutineTask* task);
    /// Recycles every listed task whose host is gone or inactive (no callback runs).
    void CheckAndRecycleTask();
    /// The same test and action for one task.
    void CheckAndRecycleTask(CoroutineTask* task);
    /// Logs "Recycle coroutine task [name]", returns the task to its pool and unlists it.
    void RecycleTask(CoroutineTask* task);

    /// Tasks listed (each task once; entries of tasks that went back by themselves are dropped
    /// when the list would otherwise grow).
    size_t ListedCount() const { return _tasks.size(); }

private:
    void EnsureSubscribed();
    void Unsubscribe();
    void DropRecycledEntries();
    void Unlist(CoroutineTask* task);

    std::vector<CoroutineTask*> _tasks;
    // The world whose notice we hear, and an asset-side object of that world that reads as gone
    // once the world has been torn down (a test or a restart makes a new world).
    engine::World* _world = nullptr;
    engine::Ref<engine::SceneObject> _worldAlive;
    int _listener = 0;
};

}  // namespace BaseFramework
