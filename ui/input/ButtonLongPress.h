#pragma once
#include <functional>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class ComponentRegistry;
}

/// A press-and-hold button: a short press reports a normal click on release; holding reports a
/// long-press tick after `holdTime`, and with `isRepeat` keeps ticking at an interval that shrinks
/// by `factor` per tick down to `minRate`. Times are game seconds; ticks run in the frame's routines.
class ButtonLongPress : public engine::Behaviour,
                        public engine::PointerDownHandler,
                        public engine::PointerUpHandler,
                        public engine::PointerExitHandler {
public:
    static void Register(engine::ComponentRegistry& registry);

    /// (the button's object, true) for a normal click, (object, false) for each long-press tick.
    std::function<void(engine::SceneObject*, bool)> onLongPress;
    std::function<void()> onPointerDown;  ///< on each press
    std::function<void()> onPointerUp;    ///< on each release
    float holdTime = 0.5f;     ///< content "holdTime": seconds held before the first tick
    bool isRepeat = false;     ///< content "isRepeat": keep ticking while held
    bool acc = true;           ///< content "acc": shorten the interval at each tick
    float repeatRate = 0.2f;   ///< content "repeatRate": the first repeat interval
    float minRate = 0;         ///< content "minRate": the shortest interval
    float factor = 0.02f;      ///< content "factor": how much each tick shortens the interval
    float rate = 0;            ///< the current interval
    bool isNormalClick = true; ///< no tick has happened during the current press
    engine::RoutineHandle co;  ///< the running repeat routine (or the one scheduled tick)

    /// A hold that comes from elsewhere than a pointer (a key): ticks as a held press does; its
    /// end reports no click (the key's own press did that).
    void BeginHold();
    /// Ends a hold begun by BeginHold (a pointer's hold goes on).
    void EndHold();
    /// A hold begun by BeginHold is ticking.
    bool HeldElsewhere() const { return _heldElsewhere; }
    /// The press that ended this frame ticked: the button's click that follows its release
    /// is the end of a hold, not a tap.
    bool HoldEndedThisFrame() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;  ///< stops ticking
    void OnDisable() override;                                 ///< stops ticking
    void OnDestroy() override;                                 ///< stops ticking

private:
    int _holdEndFrame = -1;  // the frame whose release ended a press that ticked
    bool _heldElsewhere = false;
    void StartTicking();
    void LongPressTick();
    void Stop();
    engine::Routine DelayedTick();
    engine::Routine Repeat();
};
