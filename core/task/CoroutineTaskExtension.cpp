#include "core/task/CoroutineTaskExtension.h"

#include <charconv>

#include "core/pool/PoolHelper.h"
#include "engine/scene/SceneObject.h"

namespace BaseFramework {

// Names are built in place in the pooled task's own string: a chain started every few seconds
// (a catapult's shot) then allocates nothing once the name has reached its length.
CoroutineTask* CoroutineTaskExtension::On(engine::Behaviour* host, const char* suffix) {
    CoroutineTask* task = PoolHelper::PopSimple<CoroutineTask>();
    task->SetBehaviour(host);
    task->name.clear();
    if (host && host->GetSceneObject()) task->name += host->GetName();
    task->name += suffix;
    return task;
}

CoroutineTaskHandle CoroutineTaskExtension::Delay(engine::Behaviour* host, engine::Routine enumerator) {
    return CoroutineTaskHandle(On(host, "_enumerator")->Delay(std::move(enumerator)));
}

CoroutineTaskHandle CoroutineTaskExtension::Delay(engine::Behaviour* host, engine::WaitInstruction* yieldInstruction) {
    return CoroutineTaskHandle(On(host, "_yieldInstruction")->Delay(yieldInstruction));
}

CoroutineTaskHandle CoroutineTaskExtension::DelaySeconds(engine::Behaviour* host, float seconds) {
    CoroutineTask* task = On(host, "_delay_");
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, seconds);
    task->name.append(text, result.ptr);
    return CoroutineTaskHandle(task->Delay(seconds));
}

CoroutineTaskHandle CoroutineTaskExtension::Delay(engine::Behaviour* host, std::function<bool()> waitUntil) {
    return CoroutineTaskHandle(On(host, "_waitUntil")->Delay(std::move(waitUntil)));
}

CoroutineTaskHandle CoroutineTaskExtension::CreatCoroutineTask(engine::Behaviour* host) {
    return CoroutineTaskHandle(On(host, ""));
}

}  // namespace BaseFramework
