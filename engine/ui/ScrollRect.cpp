/*
 * Scrolls a content rectangle inside a viewport. The drag handlers place the content relative to
 * where the drag began; once released, OnLateUpdate springs it back or lets it glide. Both rely on
 * UpdateBounds, which measures content and view in the view's local space, and on CalculateOffset,
 * which says how far the content must move to cover the view again. The bounds are cached, so they
 * must be refreshed before offsets or normalized positions are worked out from them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/World.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Min(const Rect& r, int axis) { return axis == 0 ? r.XMin() : r.YMin(); }
float Max(const Rect& r, int axis) { return axis == 0 ? r.XMax() : r.YMax(); }
float Size(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// How far content pulled `overStretching` past its edge shows: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // Tends towards the view size but never reaches it: a pull of 100 in a view of 100 shows 1 -
    // 1/1.55, about 35.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (dt <= 0) return current;
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Passing the target would start an oscillation, so the value lands on it and the speed is
    // dropped.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

}  // namespace

void ScrollRect::Register(ComponentRegistry& registry) {
    registry.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::_content)
        .Field("viewport", &ScrollRect::_viewport)
        .Field("horizontal", &ScrollRect::_horizontal)
        .Field("vertical", &ScrollRect::_vertical)
        .Field("movementType", &ScrollRect::_movementType)
        .Field("elasticity", &ScrollRect::_elasticity)
        .Field("inertia", &ScrollRect::_inertia)
        .Field("decelerationRate", &ScrollRect::_decelerationRate);
}

UIRect* ScrollRect::GetViewport() const {
    // May still be null when this object's transform is not a UIRect, so callers check the result.
    if (UIRect* v = _viewport.Get()) return v;
    return dynamic_cast<UIRect*>(GetTransform());
}

void ScrollRect::UpdateBounds() {
    UIRect* view = GetViewport();
    UIRect* content = _content.Get();
    if (!view || !content) {
        _viewBounds = _contentBounds = {};
        return;
    }
    _viewBounds = view->GetRect();
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    // Corners go through world space into the view's space, so both rectangles can be compared
    // directly; taking the extremes of all four also covers rotated content.
    Mat4 toView = view->WorldToLocalMatrix();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    for (const Vec3& c : corners) {
        Vec3 p = toView.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    _contentBounds = Rect::MinMax(lo, hi);
    // Content smaller than the view counts as view-sized, grown around its pivot, so it rests
    // where its pivot says instead of bouncing between the edges.
    Vec2 pivot = content->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        // With a view of 100, content of 40 and pivot 0.5, the excess is 60: the left edge moves
        // out by 30 and the width becomes 100.
        float excess = Size(_viewBounds, axis) - Size(_contentBounds, axis);
        if (excess <= 0) continue;
        if (axis == 0) {
            _contentBounds.x -= excess * pivot.x;
            _contentBounds.width += excess;
        } else {
            _contentBounds.y -= excess * pivot.y;
            _contentBounds.height += excess;
        }
    }
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (_movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisEnabled(axis)) continue;
        float lo = Min(_contentBounds, axis) + Axis(delta, axis);
        float hi = Max(_contentBounds, axis) + Axis(delta, axis);
        // A negative value is a gap at the low edge, a positive maxOffset one at the high edge.
        // For a view 0..100, content at 20..300 gives -20, and content at -250..50 gives +50.
        // UpdateBounds makes content at least view-sized, so both gaps cannot open together.
        float minOffset = Min(_viewBounds, axis) - lo;
        float maxOffset = Max(_viewBounds, axis) - hi;
        if (minOffset < -0.001f)
            Axis(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 position) {
    UIRect* content = _content.Get();
    if (!content) return;
    Vec2 current = content->GetAnchoredPosition();
    // A disabled axis keeps its current coordinate, whatever the caller worked out.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position == current) return;
    content->SetAnchoredPosition(position);
    UpdateBounds();
}

float ScrollRect::GetNormalizedPosition(int axis) {
    UpdateBounds();
    float hidden = Size(_contentBounds, axis) - Size(_viewBounds, axis);
    // Nothing is hidden here, so the division below is avoided and the result is one end or the
    // other.
    if (hidden <= 0 || Approximately(hidden, 0)) return Min(_viewBounds, axis) > Min(_contentBounds, axis) ? 1.0f : 0.0f;
    return (Min(_viewBounds, axis) - Min(_contentBounds, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    UIRect* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    float hidden = Size(_contentBounds, axis) - Size(_viewBounds, axis);
    // The inverse of GetNormalizedPosition: with a view 0..100 and content 300 long, 200 is
    // hidden, so 0.25 puts the content's low edge at -50. This works on a disabled axis too.
    float contentMin = Min(_viewBounds, axis) - value * hidden;
    float delta = contentMin - Min(_contentBounds, axis);
    if (std::fabs(delta) <= 0.001f) return;
    Vec2 position = content->GetAnchoredPosition();
    Axis(position, axis) += delta;
    content->SetAnchoredPosition(position);
    Axis(_velocity, axis) = 0;
    UpdateBounds();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    UIRect* view = GetViewport();
    if (!view || !_content) return;
    UpdateBounds();
    if (!view->ScreenPointToLocalPoint(e.position, _pointerStartLocal)) return;
    // OnDrag measures from this pair of start values instead of adding up deltas, so a pointer
    // that overshoots an edge must come back the same way before the content follows again.
    _contentStartPosition = _content->GetAnchoredPosition();
    _velocity = {};
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    UIRect* view = GetViewport();
    if (!_dragging || !view || !_content) return;
    Vec2 local;
    if (!view->ScreenPointToLocalPoint(e.position, local)) return;
    UpdateBounds();
    Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
    Vec2 offset = CalculateOffset(position - _content->GetAnchoredPosition());
    // The content is first put back at its edge, which is final for Clamped. Elastic then gives
    // back part of the pull: 100 past the edge in a view of 100 ends about 35 past it.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0)
                Axis(position, axis) -= RubberDelta(Axis(offset, axis), Size(_viewBounds, axis));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
}

void ScrollRect::OnLateUpdate() {
    UIRect* content = _content.Get();
    if (!content) return;
    const float dt = GetWorld().GetClock().unscaledDeltaTime;
    UpdateBounds();
    // With no extra movement, this is how far the content already lies past its edges.
    Vec2 offset = CalculateOffset({});
    if (!_dragging && dt > 0 && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = content->GetAnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& v = Axis(_velocity, axis);
            if (!AxisEnabled(axis)) {
                v = 0;
                continue;
            }
            if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float p = Axis(position, axis);
                Axis(position, axis) = SmoothDamp(p, p + Axis(offset, axis), v, _elasticity, dt);
                // Slow speeds are cut to zero so that the motion ends instead of fading without
                // end.
                if (std::fabs(v) < 1) v = 0;
            } else if (_inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                v *= std::pow(_decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        // The glide may have carried the content past an edge in this step, so it is pulled back
        // before being applied.
        if (_movementType == MovementType::Clamped) position += CalculateOffset(position - content->GetAnchoredPosition());
        SetContentPosition(position);
    }
    Vec2 now = content->GetAnchoredPosition();
    if (_dragging && _inertia && dt > 0) {
        // Measures the drag's speed for the glide after release. At dt 0.02 the velocity moves a
        // fifth of the way to the fresh value, which evens out jitter; holding the pointer still
        // lets it fade.
        Vec2 fresh = (now - _previousPosition) / dt;
        _velocity = _velocity + (fresh - _velocity) * std::min(1.0f, dt * 10);
    }
    // A resize of content or view also counts as a change, since it alters the normalized
    // position. Because `now` was read before the listeners run, a listener that moves the content
    // causes another event next frame.
    if (now != _previousPosition || !(_contentBounds == _previousContentBounds) || !(_viewBounds == _previousViewBounds)) {
        onValueChanged.Invoke({GetNormalizedPosition(0), GetNormalizedPosition(1)});
        _previousPosition = now;
        _previousContentBounds = _contentBounds;
        _previousViewBounds = _viewBounds;
    }
}

}  // namespace engine
