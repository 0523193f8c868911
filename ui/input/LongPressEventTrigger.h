#pragma once
#include "ui/framework/CallbackList.h"
#include "ui/input/CustomEventTrigger.h"

/// An event relay that reports a press held `pressTriggerTime` game seconds, once per press
/// until re-armed with ResetFinish().
class LongPressEventTrigger : public CustomEventTrigger {
public:
    static void Register(engine::ComponentRegistry& registry);

    float pressTriggerTime = 2;  ///< content "pressTriggerTime"
    BaseFramework::UI::CallbackList<> onLongPress;

    /// Re-arms the report; the hold counts from now.
    void ResetFinish();
    void OnUpdate() override;

private:
    bool _isPressFinish = false;
};
