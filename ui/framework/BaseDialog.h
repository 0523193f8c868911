#pragma once
#include "engine/math/Math.h"
#include "ui/framework/Dialog.h"

namespace engine {
class ScrollRect;
}

namespace BaseFramework::UI {

/// The base of the game's dialogs: keeps the content panel at the scale and position it had when
/// the dialog was last activated, so whatever an animation did to it is undone before the next
/// opening. Plays no sound and no animation. Each activation draws the panel at the player's UI
/// scale (SetPanelScale), as far as the panel still fits the screen; a panel with a vertical scroll
/// view among its children keeps the scale as far as its width fits and is cut to the screen's
/// height instead, the rest a scroll away.
class BaseDialog : public Dialog {
public:
    /// Registers the type with Dialog's content fields (game dialogs Inherit<BaseDialog>() them).
    static void Register(engine::ComponentRegistry& registry);

    engine::Vec3 originScale{1, 1, 1};  ///< the content panel's local scale at the last activation
    engine::Vec2 originPos{};           ///< the content panel's anchored position at the last activation
    engine::Vec2 originSize{};          ///< the content panel's size delta at the last activation

    void OnCreate() override;   ///< Dialog's step only
    void OnEnable() override;   ///< records the panel's scale and position, then Dialog's sequence
    void OnDisable() override;  ///< Dialog's step, then puts the panel back where it was recorded

    /// The scale every dialog panel is drawn at from its next activation (1 by default).
    static void SetPanelScale(float scale) { _panelScale = scale; }
    static float PanelScale() { return _panelScale; }
    /// The panel scale as far down as the smallest text stays legible on the UI root's canvas
    /// (Screen::SmallestUIScale); a scale of 1 or more as it is.
    static float LegiblePanelScale();
    /// The scale a panel of `panel` canvas units gets on a canvas of `canvas` units for the scale
    /// `wanted`: shrinking always; growing as far as the panel keeps a margin inside the canvas;
    /// a panel too large for the canvas even at 1 comes down until it keeps that margin.
    static float FittedPanelScale(engine::Vec2 panel, engine::Vec2 canvas, float wanted);
    /// Draws the panel at the panel scale again, from its recorded scale (an open dialog whose
    /// scale setting changed).
    void ApplyPanelScale();

    engine::Tween GetOpenAnimation() override;
    engine::Tween GetCloseAnimation() override;
    void PlayOpenSound() override;
    void PlayCloseSound() override;

private:
    engine::ScrollRect* PanelScroll() const;

    static inline float _panelScale = 1;
};

}  // namespace BaseFramework::UI
