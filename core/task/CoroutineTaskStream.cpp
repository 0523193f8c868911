/*
 * Fills a pooled chain step as either a wait or a callback; recycling empties both, so a pooled
 * step keeps no captured state from its last chain.
 */
#include "core/task/CoroutineTaskStream.h"

namespace BaseFramework {

CoroutineTaskStream* CoroutineTaskStream::Set(engine::Routine routine) {
    streamType = StreamType::Wait;
    enumerator = std::move(routine);
    return this;
}

CoroutineTaskStream* CoroutineTaskStream::Set(std::function<void()> callback) {
    streamType = StreamType::Action;
    action = std::move(callback);
    return this;
}

void CoroutineTaskStream::OnRecycle() {
    SimpleRecycleItem<>::OnRecycle();
    enumerator = engine::Routine();
    action = nullptr;
}

}  // namespace BaseFramework
