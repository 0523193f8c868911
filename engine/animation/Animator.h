#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {

class ComponentRegistry;
class Transform;

/// Plays an AnimatorController on its object: keeps the current state and its playhead, the set
/// triggers, and writes the current clip's curves to the bound transforms. Advanced by the
/// AnimationSystem once per frame with the frame's game delta. Becoming enabled starts again
/// from the default state with no trigger set.
class Animator final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    std::shared_ptr<const AnimatorController> controller;  ///< content "controller": the asset path
    float speed = 1;                                       ///< content "speed": playback rate (0 or less: held)

    /// Sets a trigger; it stays set until a transition takes it or ResetTrigger clears it.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// True while the named trigger is set.
    bool IsTriggerSet(std::string_view name);
    /// Jumps to the start of a state (no transition; set triggers stay set).
    void Play(std::string_view state);
    /// The current state's name ("" without a controller).
    const std::string& CurrentState();
    /// Playhead of the current state over its clip length; counts on past 1 (a looping clip's
    /// passes, or a finished clip held on its last pose).
    float NormalizedTime();

    /// Advances by `dt` game seconds: transitions, events, then the pose (the system calls it).
    void Advance(float dt);

    void OnEnable() override;

private:
    void EnsureReady();
    void EnterState(int state);
    /// Takes the first transition out of the current state whose conditions hold now.
    bool TryTransition();
    /// Fires the current clip's events in the playhead interval (from, to]; false when a
    /// receiver changed the state or removed this animator meanwhile.
    bool FireEvents(double from, double to);
    /// Fires the events at clip time 0 of a state just entered; false as FireEvents.
    bool FireStartEvents();
    bool Dispatch(const AnimationEvent& e);
    void ApplyPose();

    const AnimatorController* _bound = nullptr;  // the controller the fields below are for
    std::vector<uint8_t> _triggers;
    std::vector<Ref<Transform>> _bindings;       // per curve of every state, state after state
    std::vector<uint32_t> _firstBinding;         // per state: index of its first curve's binding
    int _state = -1;
    double _time = 0;             // clip seconds since the state was entered (unwrapped)
    bool _startPending = false;   // events at time 0 of the state just entered are still due
    uint32_t _stateSerial = 0;    // bumped on every state entry
};

/// Registers the controller loader with the resources (once per process).
void RegisterAnimationAssetLoaders();
/// Registers Animator (once per registry) and the controller loader.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
