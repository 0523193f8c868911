/*
 * Carries out a scene switch in three stages. Begin refuses or accepts the request and notes the
 * old scene and the start time, Queue tells the subscribers and builds the task chain, and
 * LoadSceneAsync loads the scene in the background and activates it. The LoadScene overloads
 * differ in where an optional wait sits: before Queue for a callback, inside the chain for a
 * routine. _isLoading and _loadRun tie the stages together, as Begin tests the flag that the load
 * routine raises and lowers.
 */
#include "res/SceneHelper.h"

#include "core/log/Log.h"
#include "core/task/CoroutineTask.h"
#include "core/task/TaskHelper.h"
#include "engine/scene/Clock.h"
#include "engine/resources/SceneLoader.h"
#include "engine/scene/World.h"

namespace BaseFramework {
namespace {

// Both subscriber lists draw from one counter, so a before-subscriber and an after-subscriber
// added in turn get handles 1 and 2. A handle given to the other list's remove method matches
// nothing there.
int Add(std::vector<std::pair<int, SceneHelper::SceneChange>>& list, int& next, SceneHelper::SceneChange callback) {
    int handle = next++;
    list.emplace_back(handle, std::move(callback));
    return handle;
}

}  // namespace

int SceneHelper::AddBeforeSceneChange(SceneChange callback) { return Add(_beforeSceneChange, _nextHandle, std::move(callback)); }
void SceneHelper::RemoveBeforeSceneChange(int handle) {
    std::erase_if(_beforeSceneChange, [handle](auto& e) { return e.first == handle; });
}
int SceneHelper::AddAfterSceneChange(SceneChange callback) { return Add(_afterSceneChange, _nextHandle, std::move(callback)); }
void SceneHelper::RemoveAfterSceneChange(int handle) {
    std::erase_if(_afterSceneChange, [handle](auto& e) { return e.first == handle; });
}

// Changes to the list made by a callback count from the next round: a subscriber removed halfway
// through is still called in this one.
void SceneHelper::Run(const std::vector<std::pair<int, SceneChange>>& list, const std::string& from, const std::string& to) {
    auto copy = list;  // a callback may unsubscribe
    for (auto& [handle, callback] : copy)
        if (callback) callback(from, to);
}

std::string SceneHelper::currentSceneName() const {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? engine::SceneLoader::Of(*world).GetActiveSceneName() : std::string();
}

bool SceneHelper::Begin(const std::string& name, double& startTime) {
    // The guard is tested before anything is written, so a refused request leaves _lastSceneName
    // as it was. The caller then returns without running either action.
    if (_isLoading) return false;
    _lastSceneName = currentSceneName();
    startTime = engine::Time::realtimeSinceStartup();
    Log::I(TAG, "switch to {0} start time:{1}", name, startTime);
    return true;
}

void SceneHelper::LoadScene(const std::string& name) { LoadScene(name, 0.0f, nullptr, nullptr, WaitFunction()); }

void SceneHelper::LoadScene(const std::string& name, float minTime, Action startAction, Action endAction,
                            WaitFunction wait) {
    double startTime = 0;
    if (!Begin(name, startTime)) return;
    if (!wait) {
        Queue(name, startTime, minTime, std::move(startAction), std::move(endAction), nullptr);
        return;
    }
    // A continuation never called leaves the switch unqueued; called twice, it queues once.
    auto called = std::make_shared<bool>(false);
    // std::function may copy this lambda and its captures, so the flag sits behind a shared_ptr
    // where all copies see the first call. The lambda is mutable because the captured actions are
    // moved out.
    wait([this, called, name, startTime, minTime, startAction = std::move(startAction),
          endAction = std::move(endAction)]() mutable {
        if (*called) return;
        *called = true;
        Queue(name, startTime, minTime, std::move(startAction), std::move(endAction), nullptr);
    });
}

void SceneHelper::LoadScene(const std::string& name, float minTime, Action startAction, Action endAction,
                            engine::Routine wait) {
    double startTime = 0;
    if (!Begin(name, startTime)) return;
    Queue(name, startTime, minTime, std::move(startAction), std::move(endAction),
          std::make_unique<engine::Routine>(std::move(wait)));
}

// Subscribers are told here, ahead of the chain. With a callback wait that is when the
// continuation is called; with a routine wait it is inside LoadScene, before the wait has ended.
void SceneHelper::Queue(const std::string& name, double startTime, float minTime, Action startAction, Action endAction,
                        std::unique_ptr<engine::Routine> wait) {
    Run(_beforeSceneChange, _lastSceneName, name);
    auto task = TaskHelper::Create<CoroutineTask>();
    task->Do(std::move(startAction));
    if (wait)
        task->Delay(std::move(*wait));
    else
        task->Delay();
    task->Delay(LoadSceneAsync(name, startTime, minTime));
    task->Do(std::move(endAction));
    task->Execute();
}

// The name is taken by value because the coroutine can run on after its caller has returned; a
// reference could dangle by then.
engine::Routine SceneHelper::LoadSceneAsync(std::string name, double startTime, float minTime) {
    _isLoading = true;
    // The guard comes down however this routine ends (finished, failed, or stopped with its
    // host), but only for its own run: a later switch's guard is not touched.
    struct GuardDown {
        SceneHelper* self;
        unsigned run;
        ~GuardDown() {
            if (self->_loadRun == run) self->_isLoading = false;
        }
    } guard{this, ++_loadRun};

    engine::SceneLoader::ReclaimUnusedMemory();
    std::shared_ptr<engine::SceneLoadOperation> op =
        engine::SceneLoader::Of(engine::World::Current()).LoadSceneAsync(name);
    if (!op) co_return;  // the loader said why, in one line; the old scene stays
    // Activation is held back so that the old scene stays up until the least duration has passed
    // as well. A load that fails in the loop below ends the routine before the after-change
    // subscribers are reached.
    op->allowSceneActivation = false;
    while (op->progress() < 0.9f) {
        if (op->failed()) co_return;
        co_await engine::NextFrame{};
    }
    while (engine::Time::realtimeSinceStartup() - startTime < minTime) co_await engine::NextFrame{};
    // The least duration counts from Begin, so a wait uses it up too. With a start at 100.0,
    // minTime 2.0 and loading done at 101.2, the loop above holds until 102.0; loading done at
    // 103.0 is not held at all.
    op->allowSceneActivation = true;
    Log::I(TAG, "switch to {0} end time:{1}", name, engine::Time::realtimeSinceStartup());
    // The flag drops before the subscribers run, so that one of them may ask for another switch
    // without Begin refusing it. If that switch's routine has begun as run 2, the guard of run 1
    // sees a different _loadRun and leaves the flag up.
    _isLoading = false;
    Run(_afterSceneChange, _lastSceneName, name);
}

}  // namespace BaseFramework
