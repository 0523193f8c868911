#include "engine/ui/UIRect.h"

#include <cmath>

#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

const UIRect* ParentRect(const Transform& t) { return dynamic_cast<const UIRect*>(t.GetParent()); }

// Layout values go through the setters so that the rectangle, the local position and the
// children are right as soon as a field is read or copied.
template <void (UIRect::*SETTER)(Vec2), Vec2 (UIRect::*GETTER)() const>
FieldInfo LayoutField(const char* name) {
    FieldInfo f;
    f.name = name;
    f.load = [name](Component& c, const nlohmann::json& j, LoadContext& ctx) {
        Vec2 v;
        FieldCodec<Vec2>::Load(j, v, ctx, name);
        (static_cast<UIRect&>(c).*SETTER)(v);
    };
    f.copy = [](const Component& src, Component& dst, const CloneContext&) {
        (static_cast<UIRect&>(dst).*SETTER)((static_cast<const UIRect&>(src).*GETTER)());
    };
    return f;
}

}  // namespace

void UIRect::Register(ComponentRegistry& registry) {
    registry.Add<UIRect>("UIRect")
        .Inherit<Transform>()
        .Field(LayoutField<&UIRect::SetAnchorMin, &UIRect::GetAnchorMin>("anchorMin"))
        .Field(LayoutField<&UIRect::SetAnchorMax, &UIRect::GetAnchorMax>("anchorMax"))
        .Field(LayoutField<&UIRect::SetPivot, &UIRect::GetPivot>("pivot"))
        .Field(LayoutField<&UIRect::SetSizeDelta, &UIRect::GetSizeDelta>("sizeDelta"))
        .Field(LayoutField<&UIRect::SetAnchoredPosition, &UIRect::GetAnchoredPosition>("anchoredPosition"));
}

// The anchored position is the pivot's offset from the anchor reference point: the point of the
// parent's rectangle found by blending the two anchors by the pivot.
Vec2 UIRect::AnchorReference() const {
    const UIRect* parent = ParentRect(*this);
    if (!parent) return {};
    Rect pr = parent->_rect;
    Vec2 a{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
           _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void UIRect::SetAnchorMin(Vec2 v) {
    if (v == _anchorMin) return;
    _anchorMin = v;
    Relayout();
}

void UIRect::SetAnchorMax(Vec2 v) {
    if (v == _anchorMax) return;
    _anchorMax = v;
    Relayout();
}

void UIRect::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Relayout();
}

void UIRect::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    Relayout();
}

void UIRect::SetAnchoredPosition(Vec2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    PlaceLocalPosition();
}

void UIRect::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    Relayout();
}

void UIRect::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const UIRect* parent = ParentRect(*this);
    Vec2 parentSize = parent ? parent->_rect.Size() : Vec2{};
    Vec2 delta = _sizeDelta;
    if (axis == RectAxis::Horizontal)
        delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    else
        delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(delta);
}

void UIRect::PlaceLocalPosition() {
    Vec2 ref = AnchorReference();
    Vec3 local = GetLocalPosition();
    _placedLocal = {ref.x + _anchoredPosition.x, ref.y + _anchoredPosition.y};
    if (local.x == _placedLocal.x && local.y == _placedLocal.y) return;
    _placing = true;
    SetLocalPosition({_placedLocal.x, _placedLocal.y, local.z});
    _placing = false;
}

void UIRect::Relayout() {
    const UIRect* parent = ParentRect(*this);
    Vec2 parentSize = parent ? parent->_rect.Size() : Vec2{};
    float w = parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float h = parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    Rect next{-_pivot.x * w, -_pivot.y * h, w, h};
    bool changed = !(next == _rect);
    _rect = next;
    PlaceLocalPosition();
    if (changed) RelayoutChildren();
}

void UIRect::RelayoutChildren() {
    for (Transform* child : GetChildren())
        if (auto* rect = dynamic_cast<UIRect*>(child)) rect->Relayout();
}

void UIRect::OnTransformChanged() {
    Transform::OnTransformChanged();
    if (_placing) return;
    Vec3 local = GetLocalPosition();
    if (GetParent() != _knownParent) {
        _knownParent = GetParent();
        // Reparenting that kept the local values (Instantiate under a parent, SetParent without
        // keeping the world placement) keeps the layout; one that kept the world placement has
        // moved the local position, and the anchored position follows it.
        if (local.x != _placedLocal.x || local.y != _placedLocal.y) {
            Vec2 ref = AnchorReference();
            _anchoredPosition = {local.x - ref.x, local.y - ref.y};
        }
        Relayout();
        // A canvas fitted to the screen while this piece hung on its own may now sit under another.
        Canvas::ReleaseNestedFits(GetWorld());
        return;
    }
    if (local.x != _placedLocal.x || local.y != _placedLocal.y) {
        Vec2 ref = AnchorReference();
        _anchoredPosition = {local.x - ref.x, local.y - ref.y};
        _placedLocal = {local.x, local.y};
    }
}

void UIRect::OnAttached() {
    // Swapped in for a plain transform: the local position it took over is the truth.
    _knownParent = GetParent();
    Vec3 local = GetLocalPosition();
    Vec2 ref = AnchorReference();
    _anchoredPosition = {local.x - ref.x, local.y - ref.y};
    _placedLocal = {local.x, local.y};
    Relayout();
    RelayoutChildren();
}

void UIRect::GetLocalCorners(Vec3 out[4]) const {
    out[0] = {_rect.XMin(), _rect.YMin(), 0};
    out[1] = {_rect.XMin(), _rect.YMax(), 0};
    out[2] = {_rect.XMax(), _rect.YMax(), 0};
    out[3] = {_rect.XMax(), _rect.YMin(), 0};
}

void UIRect::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    Mat4 m = LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(out[i]);
}

Rect UIRect::GetWorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo{c[0].x, c[0].y}, hi = lo;
    for (int i = 1; i < 4; ++i) {
        lo = {std::min(lo.x, c[i].x), std::min(lo.y, c[i].y)};
        hi = {std::max(hi.x, c[i].x), std::max(hi.y, c[i].y)};
    }
    return Rect::MinMax(lo, hi);
}

bool UIRect::ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const {
    // The screen looks along +z at the UI's world space; meet that ray with the plane z = 0 of
    // the rectangle's local space, so rotated and scaled rectangles are hit where they are drawn.
    Mat4 toLocal = WorldToLocalMatrix();
    Vec3 origin = toLocal.MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0});
    Vec3 dir = toLocal.MultiplyVector({0, 0, 1});
    if (std::fabs(dir.z) < 1e-6f) return false;
    float t = -origin.z / dir.z;
    local = {origin.x + dir.x * t, origin.y + dir.y * t};
    return true;
}

bool UIRect::ScreenPointToWorldPoint(Vec2 screenPoint, Vec3& world) const {
    Vec2 local;
    if (!ScreenPointToLocalPoint(screenPoint, local)) return false;
    world = TransformPoint({local.x, local.y, 0});
    return true;
}

bool UIRect::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && _rect.Contains(local);
}

}  // namespace engine
