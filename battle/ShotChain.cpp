#include "battle/ShotChain.h"

#include "core/task/CoroutineTaskExtension.h"

BaseFramework::CoroutineTaskHandle ShotChain::Start(engine::Behaviour* host, float offset, std::function<void()> take,
                                                    std::function<void()> shoot) {
    // A wait of 0 would still last a frame: the first catapult of a volley must not wait at all.
    BaseFramework::CoroutineTaskHandle chain = BaseFramework::CoroutineTaskExtension::CreatCoroutineTask(host);
    if (const float a = TakeDelay(offset); a > 0) chain->Delay(a);
    chain->Do(std::move(take));
    if (const float b = ThrowDelay(offset); b > 0) chain->Delay(b);
    chain->Do(std::move(shoot));
    return chain->Execute();
}

bool ShotChain::Release(BaseFramework::CoroutineTaskHandle& handle) {
    const bool released = handle.ReturnToPool();
    handle = {};
    return released;
}
