#pragma once
#include <functional>

#include "core/task/CoroutineTask.h"

namespace engine {
class Behaviour;
}

/// The timing of one catapult's shot: take the bomb after 80 % of the offset, throw after the
/// remaining 20 %. A zero offset does both at once, inside Start.
class ShotChain {
public:
    /// Seconds from the shot to taking the bomb.
    static float TakeDelay(float offset) { return 0.8f * offset; }
    /// Seconds from taking the bomb to the throw.
    static float ThrowDelay(float offset) { return offset - 0.8f * offset; }
    /// The chain on host; the handle goes stale once the chain is back in its pool.
    static BaseFramework::CoroutineTaskHandle Start(engine::Behaviour* host, float offset, std::function<void()> take,
                                                    std::function<void()> shoot);
    /// Sends the chain back to its pool if this use still lasts (a chain that already went back
    /// by itself may serve another user now: it is left alone); forgets the handle.
    static bool Release(BaseFramework::CoroutineTaskHandle& handle);
};
