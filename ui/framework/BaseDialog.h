#pragma once
#include "engine/math/Math.h"
#include "ui/framework/Dialog.h"

namespace BaseFramework::UI {

/// The base of the game's dialogs: keeps the content panel at the scale and position it had when
/// the dialog was last activated, so whatever an animation did to it is undone before the next
/// opening. Plays no sound and no animation.
class BaseDialog : public Dialog {
public:
    /// Registers the type with Dialog's content fields (game dialogs Inherit<BaseDialog>() them).
    static void Register(engine::ComponentRegistry& registry);

    engine::Vec3 originScale{1, 1, 1};  ///< the content panel's local scale at the last activation
    engine::Vec2 originPos{};           ///< the content panel's anchored position at the last activation

    void OnCreate() override;   ///< Dialog's step only
    void OnEnable() override;   ///< records the panel's scale and position, then Dialog's sequence
    void OnDisable() override;  ///< Dialog's step, then puts the panel back where it was recorded

    engine::Tween GetOpenAnimation() override;
    engine::Tween GetCloseAnimation() override;
    void PlayOpenSound() override;
    void PlayCloseSound() override;
};

}  // namespace BaseFramework::UI
