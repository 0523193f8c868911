#pragma once
#include <functional>
#include <type_traits>

#include "core/task/CoroutineTask.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

namespace BaseFramework {

/// Starting points of a chain on a host: a pooled task with the host set, one wait step and a
/// name made from the host's object name, handed out as a checked handle. The caller appends more
/// steps and calls Execute(); a handle kept past the chain's end can no longer touch the object.
class CoroutineTaskExtension {
public:
    /// Named host name + "_enumerator".
    static CoroutineTaskHandle Delay(engine::Behaviour* host, engine::Routine enumerator);
    /// Named host name + "_yieldInstruction".
    static CoroutineTaskHandle Delay(engine::Behaviour* host, engine::WaitInstruction* yieldInstruction);
    /// Waits `seconds` of game time; named "{host}_delay_{seconds}".
    template <typename N>
        requires std::is_arithmetic_v<N>
    static CoroutineTaskHandle Delay(engine::Behaviour* host, N seconds) {
        return DelaySeconds(host, static_cast<float>(seconds));
    }
    /// Waits until the predicate is true; named host name + "_waitUntil".
    static CoroutineTaskHandle Delay(engine::Behaviour* host, std::function<bool()> waitUntil);
    /// A task on host without steps, named after the host's object.
    static CoroutineTaskHandle CreatCoroutineTask(engine::Behaviour* host);

private:
    static CoroutineTaskHandle DelaySeconds(engine::Behaviour* host, float seconds);
    static CoroutineTask* On(engine::Behaviour* host, const char* suffix);
};

}  // namespace BaseFramework
