#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/scene/Routine.h"

namespace BaseFramework {

/// Switches the engine's active scene: loads a whole scene by name in the background, replacing
/// every scene loaded before, with an optional wait first, a least duration in real seconds,
/// actions before and after, and a guard against overlapping switches. The work runs as a task
/// chain on the default host, which survives the switch. Main thread only.
class SceneHelper final : public Singleton<SceneHelper> {
public:
    static constexpr const char* TAG = "SceneHelper";
    /// Called with (previous scene name, new scene name).
    using SceneChange = std::function<void(const std::string&, const std::string&)>;
    using Action = std::function<void()>;
    /// A wait handed the continuation that lets the switch proceed.
    using WaitFunction = std::function<void(std::function<void()>)>;

    /// Subscribers run when a switch is about to be queued; the handle unsubscribes.
    int AddBeforeSceneChange(SceneChange callback);
    void RemoveBeforeSceneChange(int handle);
    /// Subscribers run in the frame the new scene is allowed to activate.
    int AddAfterSceneChange(SceneChange callback);
    void RemoveAfterSceneChange(int handle);

    /// A plain switch: no least duration, no actions, no wait.
    void LoadScene(const std::string& name);
    /// The switch proceeds once `wait` (when given) calls its continuation; `minTime` counts
    /// real seconds from this call. `startAction` runs inside this call once the switch is queued.
    void LoadScene(const std::string& name, float minTime, Action startAction, Action endAction,
                   WaitFunction wait = nullptr);
    /// The switch proceeds once the routine `wait` ends.
    void LoadScene(const std::string& name, float minTime, Action startAction, Action endAction, engine::Routine wait);

    /// The engine's active scene now.
    std::string currentSceneName() const;
    /// The scene that was active when the latest switch was asked for; empty at first.
    const std::string& lastSceneName() const { return _lastSceneName; }
    /// Set while the load routine runs.
    bool isLoading() const { return _isLoading; }

private:
    friend class Singleton<SceneHelper>;
    SceneHelper() = default;

    bool Begin(const std::string& name, double& startTime);
    void Queue(const std::string& name, double startTime, float minTime, Action startAction, Action endAction,
               std::unique_ptr<engine::Routine> wait);
    engine::Routine LoadSceneAsync(std::string name, double startTime, float minTime);
    static void Run(const std::vector<std::pair<int, SceneChange>>& list, const std::string& from, const std::string& to);

    std::vector<std::pair<int, SceneChange>> _beforeSceneChange;
    std::vector<std::pair<int, SceneChange>> _afterSceneChange;
    int _nextHandle = 1;
    bool _isLoading = false;
    unsigned _loadRun = 0;
    std::string _lastSceneName;
};

}  // namespace BaseFramework
