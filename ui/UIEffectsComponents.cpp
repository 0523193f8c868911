/*
 * Adds a fixed list of UI component types to the given registry, each through its own static
 * Register, once the ScreenSetting loader is in place. ScreenFit doubles as the marker for the
 * whole list: the entry check looks up that type alone and returns early when it is found.
 */
#include "ui/UIEffectsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/effect/ExpressionEffect.h"
#include "ui/effect/FrameAnimation.h"
#include "ui/effect/ScrollUV.h"
#include "ui/effect/SingleSequenceFrameAnim.h"
#include "ui/effect/TwoStatusButton.h"
#include "ui/effect/UVChainLightning.h"
#include "ui/fit/ScreenFit.h"
#include "ui/fit/ScreenSetting.h"
#include "ui/input/ButtonLongPress.h"
#include "ui/input/CustomEventTrigger.h"
#include "ui/input/DragMoveEventTrigger.h"
#include "ui/input/JoyStick.h"
#include "ui/input/LimitDragMoveEventTrigger.h"
#include "ui/input/LongPressClickEventTrigger.h"
#include "ui/input/LongPressEventTrigger.h"
#include "ui/input/MultClickEventTrigger.h"

namespace BaseFramework::UI {

void RegisterUIEffectsComponents(engine::ComponentRegistry& registry) {
    // A second registration would append every inherited field table again.
    if (registry.Find(std::type_index(typeid(ScreenFit)))) return;
    // Behind the check, so it runs once for each registry filled, not once for the whole process.
    ScreenSetting::RegisterLoader();
    // Has to stay in the list: without it the check above would never find its marker, and a
    // repeated call would register everything again.
    ScreenFit::Register(registry);
    ScreenFitSpecific::Register(registry);
    ButtonLongPress::Register(registry);
    // The relays' variants inherit the base's (empty) table: the base goes first.
    CustomEventTrigger::Register(registry);
    DragMoveEventTrigger::Register(registry);
    LimitDragMoveEventTrigger::Register(registry);
    LongPressEventTrigger::Register(registry);
    MultClickEventTrigger::Register(registry);
    LongPressClickEventTrigger::Register(registry);
    JoyStick::Register(registry);
    FrameAnimation::Register(registry);
    SingleSequenceFrameAnim::Register(registry);
    SequenceFrameAnim::Register(registry);
    UVChainLightning::Register(registry);
    ScrollUV::Register(registry);
    EffectRotate::Register(registry);
    TwoStatusButton::Register(registry);
}

}  // namespace BaseFramework::UI
