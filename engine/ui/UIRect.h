#pragma once
#include "engine/scene/Transform.h"
#include "engine/math/Rect.h"

namespace engine {

class ComponentRegistry;

enum class RectAxis : uint8_t { Horizontal, Vertical };

/// The transform of a UI object: a rectangle placed inside its parent's rectangle by anchors
/// (fractions of the parent's rectangle), a pivot (a fraction of its own rectangle) and an
/// anchored position (the pivot's offset from the anchor point). Its size is the anchors' span
/// of the parent plus `sizeDelta`. Layout is kept up to date at once: changing a rectangle moves
/// and resizes its UI children in the same call. A UIRect whose parent is not a UIRect (or that
/// has none) treats the parent's rectangle as an empty one at the parent's origin.
///
/// Content ("transform": {"type": "UIRect", ...}): "anchorMin", "anchorMax", "pivot",
/// "anchoredPosition", "sizeDelta", and the transform's "position" (its z), "rotation", "scale".
class UIRect final : public Transform {
public:
    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// The anchors: fractions of the parent's rectangle (0, 0 bottom-left … 1, 1 top-right).
    Vec2 GetAnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v);
    Vec2 GetAnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v);
    /// Both anchors at once (one layout update).
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 GetPivot() const { return _pivot; }
    /// Keeps the anchored position: the rectangle moves around its new pivot.
    void SetPivot(Vec2 v);
    /// The pivot's offset from the anchor point, in the parent's units.
    Vec2 GetAnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 v);
    /// The size beyond the anchors' span (the size itself when both anchors meet).
    Vec2 GetSizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v);
    /// Sets the width or height to `size` whatever the anchors span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// The rectangle in its own local space (the pivot is the origin).
    Rect GetRect() const { return _rect; }
    /// Width and height.
    Vec2 GetSize() const { return _rect.Size(); }
    /// Corners bottom-left, top-left, top-right, bottom-right, in local or world space.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;
    /// The axis-aligned bounds of the world corners.
    Rect GetWorldRect() const;

    /// Where a screen point (pixels, origin bottom-left) falls on this rectangle's plane, in its
    /// local space; false when the rectangle is seen edge-on. The UI's world space is the screen.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    /// The same point in world space (on the rectangle's plane).
    bool ScreenPointToWorldPoint(Vec2 screenPoint, Vec3& world) const;
    /// True when the screen point lies inside the rectangle (edges included).
    bool ContainsScreenPoint(Vec2 screenPoint) const;

protected:
    void OnTransformChanged() override;
    void OnAttached() override;

private:
    Vec2 AnchorReference() const;
    /// Recomputes the rectangle and the local position from the layout values, then the children.
    void Relayout();
    void PlaceLocalPosition();
    void RelayoutChildren();

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{};
    Vec2 _sizeDelta{100, 100};
    Rect _rect{-50, -50, 100, 100};
    Vec2 _placedLocal{};             // the local x, y this rectangle last put on its transform
    const Transform* _knownParent = nullptr;
    bool _placing = false;
};

}  // namespace engine
