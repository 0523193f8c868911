#pragma once
#include <cstdint>
#include <functional>

#include "core/pool/SimpleRecycleItem.h"
#include "engine/scene/Routine.h"

namespace BaseFramework {

/// What a chain step does: wait for a routine, or run a callback.
enum class StreamType : int32_t { Wait = 0, Action = 1 };

/// One step of a task chain; pooled with the chain.
class CoroutineTaskStream final : public SimpleRecycleItem<CoroutineTaskStream> {
public:
    StreamType streamType = StreamType::Wait;
    engine::Routine enumerator;   ///< the wait of a Wait step (absent: one frame)
    std::function<void()> action; ///< the callback of an Action step (absent: nothing)

    /// Makes this a Wait step running `routine`.
    CoroutineTaskStream* Set(engine::Routine routine);
    /// Makes this an Action step running `callback`.
    CoroutineTaskStream* Set(std::function<void()> callback);

    /// Runs and forgets the recycle callbacks, then drops the routine and the callback.
    void OnRecycle() override;
    using SimpleRecycleItem<>::OnRecycle;
};

}  // namespace BaseFramework
