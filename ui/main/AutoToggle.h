#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
class UIText;
}  // namespace engine

/// A small automation switch (an upgrade card's auto-buy, the bomb's auto-bomb): locked and greyed
/// until its achievement is earned, then a tap turns it on or off (AutomationInfo). Content:
/// "which" (AutomationInfo::Switch), "btn", "txtLabel".
class AutoToggle : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    int which = 0;                         ///< the switch
    engine::Ref<engine::Button> btn;       ///< the toggle's button
    engine::Ref<engine::UIText> txtLabel;  ///< "AUTO"

    void OnStart() override;    ///< binds the tap, listens for achievements, shows the state
    void OnDestroy() override;  ///< stops listening
    void OnEnable() override;   ///< shows the state
    /// A tap: flips the switch when it is unlocked.
    void OnClick();
    /// Shows locked, off or on.
    void Refresh();
    void OnAchievement(int id);  ///< "ACHIEVEMENT_EARNED"
};
