/*
 * Moves a UI object with the pointer, in a free and a bounded form. OnBeginDrag stores the gap
 * between the grabbed point and the object's position, and OnDrag subtracts it from the new
 * pointer point; the bounded class inherits the first step and replaces the second. Screen points
 * go through PointOnPlane, and when that fails during a drag the object stays where it is.
 */
#include "ui/input/DragMoveEventTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "ui/input/LimitDragMoveEventTrigger.h"

void DragMoveEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<DragMoveEventTrigger>("DragMoveEventTrigger")
        .Inherit<CustomEventTrigger>()
        .Field("enableDragMove", &DragMoveEventTrigger::enableDragMove);
}

void DragMoveEventTrigger::OnStart() { originPos = GetTransform()->GetPosition(); }
void DragMoveEventTrigger::RefreshOriginPos() { originPos = GetTransform()->GetPosition(); }
void DragMoveEventTrigger::Return2OriginPos() { GetTransform()->SetPosition(originPos); }
engine::Tween DragMoveEventTrigger::Return2OriginPos(float duration) {
    return engine::Tweens::Move(GetTransform(), originPos, duration);
}

bool DragMoveEventTrigger::PointOnPlane(engine::Vec2 screen, engine::Vec3& world) {
    // The UI's world space is the screen: the rectangle's own plane takes the point as it is seen.
    engine::UIRect* rect = rectTransform();
    // A null rectangle, as on a plain transform, also gives false, so dragging then moves nothing.
    return rect && rect->ScreenPointToWorldPoint(screen, world);
}

void DragMoveEventTrigger::OnBeginDrag(engine::PointerEventData& e) {
    CustomEventTrigger::OnBeginDrag(e);
    engine::Vec3 p;
    // Grabbed at x 130 while standing at x 100, the offset is 30; a pointer at x 200 then puts the
    // object at 170.
    if (PointOnPlane(e.position, p)) offset = p - GetTransform()->GetPosition();
}

void DragMoveEventTrigger::OnDrag(engine::PointerEventData& e) {
    CustomEventTrigger::OnDrag(e);
    engine::Vec3 p;
    if (enableDragMove && PointOnPlane(e.position, p)) GetTransform()->SetPosition(p - offset);
}

void LimitDragMoveEventTrigger::Register(engine::ComponentRegistry& registry) {
    registry.Add<LimitDragMoveEventTrigger>("LimitDragMoveEventTrigger")
        .Inherit<DragMoveEventTrigger>()
        .Field("freezeX", &LimitDragMoveEventTrigger::freezeX)
        .Field("freezeY", &LimitDragMoveEventTrigger::freezeY)
        .Field("barrierX", &LimitDragMoveEventTrigger::barrierX)
        .Field("barrierY", &LimitDragMoveEventTrigger::barrierY)
        .Field("isLocalBarrier", &LimitDragMoveEventTrigger::isLocalBarrier);
}

// An aim that would cross a barrier is put back to the current coordinate, not to the barrier:
// from x 90 with a barrier at 100, an aim of 120 gives 90, while 95 passes. The axes are handled
// apart, so a move blocked in x can still slide in y.
engine::Vec3 LimitDragMoveEventTrigger::ApplyBarriers(engine::Vec3 c, engine::Vec3 aim, const std::vector<float>& barrierX,
                                                      const std::vector<float>& barrierY) {
    for (float b : barrierX)
        if ((c.x <= b && aim.x > b) || (c.x >= b && aim.x < b)) aim.x = c.x;
    for (float b : barrierY)
        if ((c.y <= b && aim.y > b) || (c.y >= b && aim.y < b)) aim.y = c.y;
    return aim;
}

void LimitDragMoveEventTrigger::OnDrag(engine::PointerEventData& e) {
    // Only the relay's callback: the plain drag move would move the object unbounded.
    if (onDrag) onDrag(e);
    engine::Vec3 p;
    if (!enableDragMove || !PointOnPlane(e.position, p)) return;
    engine::Transform* t = GetTransform();
    engine::Vec3 current = t->GetPosition();
    engine::Vec3 aim = p - offset;
    // Freezing acts on world axes, even when the barriers are local.
    if (freezeX) aim.x = current.x;
    if (freezeY) aim.y = current.y;
    engine::Transform* parent = t->GetParent();
    if (isLocalBarrier && parent) {
        engine::Vec3 localAim = parent->InverseTransformPoint(aim);
        // Position and aim are both in the parent's space here, as the local barriers are; the
        // result goes back to world space for SetPosition.
        t->SetPosition(parent->TransformPoint(ApplyBarriers(t->GetLocalPosition(), localAim, barrierX, barrierY)));
    } else {
        t->SetPosition(ApplyBarriers(current, aim, barrierX, barrierY));
    }
}
