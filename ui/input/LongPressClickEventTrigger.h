#pragma once
#include <queue>

#include "ui/framework/CallbackList.h"
#include "ui/input/CustomEventTrigger.h"

/// Both reports at once: a long press (as LongPressEventTrigger) and a run of quick clicks (as
/// MultClickEventTrigger); ResetFinish() re-arms both.
class LongPressClickEventTrigger : public CustomEventTrigger {
public:
    static void Register(engine::ComponentRegistry& registry);

    float pressTriggerTime = 2;   ///< content "pressTriggerTime"
    BaseFramework::UI::CallbackList<> onLongPress;
    BaseFramework::UI::CallbackList<> onMultClick;

    void ResetFinish();
    void OnStart() override;
    void OnUpdate() override;

protected:
    int _needClickCount = 3;      ///< content "needClickCount"
    int _maxClickDeltaTime = 2;   ///< content "maxClickDeltaTime"

private:
    void OnMultClickHandler();
    bool _isPressFinish = false;
    std::queue<float> _clickTimeQueue;
    bool _isClickFinish = false;
};
