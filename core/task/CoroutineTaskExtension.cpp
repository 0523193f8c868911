#include "core/task/CoroutineTaskExtension.h"

#include <charconv>

#include "core/task/TaskHelper.h"
#include "engine/scene/SceneObject.h"

namespace BaseFramework {

// Names are built in place in the pooled task's own string: a chain started every few seconds
// (a catapult's shot) then allocates nothing once the name has reached its length.
CoroutineTask* CoroutineTaskExtension::On(engine::Behaviour* host, const char* suffix) {
    CoroutineTask* task = TaskHelper::Create<CoroutineTask>();
    task->SetBehaviour(host);
    task->name.clear();
    if (host && host->GetSceneObject()) task->name += host->GetName();
    task->name += suffix;
    return task;
}

CoroutineTask* CoroutineTaskExtension::Delay(engine::Behaviour* host, engine::Routine enumerator) {
    return On(host, "_enumerator")->Delay(std::move(enumerator));
}

CoroutineTask* CoroutineTaskExtension::Delay(engine::Behaviour* host, engine::WaitInstruction* yieldInstruction) {
    return On(host, "_yieldInstruction")->Delay(yieldInstruction);
}

CoroutineTask* CoroutineTaskExtension::DelaySeconds(engine::Behaviour* host, float seconds) {
    CoroutineTask* task = On(host, "_delay_");
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, seconds);
    task->name.append(text, result.ptr);
    return task->Delay(seconds);
}

CoroutineTask* CoroutineTaskExtension::Delay(engine::Behaviour* host, std::function<bool()> waitUntil) {
    return On(host, "_waitUntil")->Delay(std::move(waitUntil));
}

CoroutineTask* CoroutineTaskExtension::CreatCoroutineTask(engine::Behaviour* host) { return On(host, ""); }

}  // namespace BaseFramework
