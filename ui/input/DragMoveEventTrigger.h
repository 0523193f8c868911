#pragma once
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "ui/input/CustomEventTrigger.h"

/// An event relay that its drag moves: the object follows the pointer on its own rectangle's
/// plane, keeping where on it the drag began. Positions are world positions.
class DragMoveEventTrigger : public CustomEventTrigger {
public:
    static void Register(engine::ComponentRegistry& registry);

    bool enableDragMove = true;  ///< content "enableDragMove"
    engine::Vec3 originPos;      ///< where it stood before its first frame (or at RefreshOriginPos)
    engine::Vec3 offset;         ///< the grabbed point minus the position, at the drag's start

    engine::Vec3 GetOriginPos() const { return originPos; }
    /// The current position becomes the origin.
    void RefreshOriginPos();
    /// Back to the origin at once.
    void Return2OriginPos();
    /// A tween back to the origin over `duration` seconds (default ease).
    engine::Tween Return2OriginPos(float duration);

    void OnStart() override;  ///< takes the origin
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

protected:
    /// Where the screen point falls on the object's rectangle's plane; false when it does not.
    bool PointOnPlane(engine::Vec2 screen, engine::Vec3& world);
};
