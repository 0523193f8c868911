#pragma once
#include <queue>

#include "ui/framework/CallbackList.h"
#include "ui/input/CustomEventTrigger.h"

/// An event relay that reports `_needClickCount` clicks within `_maxClickDeltaTime` game seconds,
/// once until re-armed with ResetFinish().
class MultClickEventTrigger : public CustomEventTrigger {
public:
    static void Register(engine::ComponentRegistry& registry);

    BaseFramework::UI::CallbackList<> onMultClick;

    /// Re-arms the report and forgets the clicks so far.
    void ResetFinish();
    void OnStart() override;  ///< puts its click counter after any click callback already set

protected:
    int _needClickCount = 3;      ///< content "needClickCount"
    int _maxClickDeltaTime = 2;   ///< content "maxClickDeltaTime": whole seconds
    std::queue<float> _clickTimeQueue;
    bool _isClickFinish = false;

private:
    void OnMultClickHandler();
};
