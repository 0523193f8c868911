#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;
class UIRect;
class World;

/// The root of a piece of UI. A root canvas (one with no canvas above it) covers the screen: its
/// rectangle is the reference resolution scaled to the screen, blending the width and height
/// ratios by `matchWidthOrHeight` (0 follows the width, 1 the height) but never below
/// Screen::SmallestUIScale() while the reference width fits, and its world space is the screen in
/// pixels (origin bottom-left). Root canvases draw in increasing sorting order; a
/// nested canvas with `overrideSorting` draws apart from its parent at its own order (a pointing
/// finger raised over the rest of the UI).
///
/// Fitting drives the rectangle only while the canvas is a root: a canvas fitted while its piece
/// of UI hung on its own (a layout cloned before it is put under the UI root) takes back the
/// layout it had before the fit once a canvas is above it, keeping whatever was changed since.
///
/// Content: "referenceResolution" ([750, 1334]), "matchWidthOrHeight" (0.5), "sortingOrder",
/// "overrideSorting".
class Canvas final : public Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// The scale of the reference screen on a screen of `screen` pixels.
    static float ScaleFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight);

    /// The screen size the layout was made for, in canvas units.
    Vec2 GetReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    /// 0: the scale follows the width ratio, 1: the height ratio, between: a blend.
    float GetMatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    /// Draw order among root canvases and raised canvases; higher draws later (on top).
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// A nested canvas that draws apart from its parent, at its own sorting order.
    bool GetOverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }

    /// True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;
    /// The root canvas this one belongs to (itself for a root).
    const Canvas* GetRootCanvas() const;
    /// Screen pixels per canvas unit (the root's).
    float GetScaleFactor() const;
    /// Fits a root canvas to a screen of that size (the UI system does it every frame).
    void FitToScreen(int width, int height);
    /// True while the rectangle holds a fit to the screen.
    bool IsFitted() const { return _fitted; }
    /// Gives a canvas that is no longer a root its own layout back (nothing for a root or an
    /// unfitted canvas); the UI system does it every frame, and a UI rectangle when it is moved.
    void ReleaseFitIfNested();
    /// ReleaseFitIfNested on every fitted canvas of the world (after a move in the hierarchy).
    static void ReleaseNestedFits(const World& world);

    void OnCreate() override;  ///< makes sure the object's transform is a UIRect
    void OnEnable() override;  ///< a root canvas fits itself to the screen at once

private:
    /// The values of the rectangle that a fit changes.
    struct RectLayout {
        Vec2 anchoredPosition, sizeDelta;
        Vec3 scale;
        Quat rotation;
        bool operator==(const RectLayout&) const = default;
    };
    static RectLayout Read(const UIRect& rect);

    Vec2 _referenceResolution{750, 1334};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
    float _scaleFactor = 1;
    int _fittedWidth = 0, _fittedHeight = 0;
    bool _fitted = false;
    RectLayout _beforeFit{};  // the layout's own values
    RectLayout _fit{};        // the values the last fit put there
};

}  // namespace engine
