/*
 * Walks and edits the children of engine transforms and measures UI rectangles in world space. The
 * tree operations go through the engine's own setters and return the transform they were given,
 * null included, so calls can be chained. The active and inactive searches are FindChild with a
 * fixed predicate, and IsPositionIn builds on GetWordRect, including its exception for anything
 * but a UI rectangle.
 */
#include "ext/TransformExtension.h"

#include <vector>

#include "engine/scene/World.h"

namespace BaseFramework {

using engine::Transform;

Transform* TransformExtension::DestroyAllChildren(Transform* t, float defaultDelay) {
    if (!t) return t;
    // Destroying detaches nothing until the frame ends, but a copy keeps the walk independent of that.
    const std::vector<Transform*> children = t->GetChildren();
    // The delay is handed to the world with each child's scene object; t itself is kept.
    for (Transform* child : children) t->GetWorld().Destroy(child->GetSceneObject(), defaultDelay);
    return t;
}

Transform* TransformExtension::SetActiveAllChildren(Transform* t, bool active, bool recursive) {
    if (!t) return t;
    // Iterating over a copy keeps the loop valid should activation change the child list.
    const std::vector<Transform*> children = t->GetChildren();
    for (Transform* child : children) {
        child->GetSceneObject()->SetActive(active);
        // Goes depth first, setting a child's own flag before those of its descendants.
        if (recursive) SetActiveAllChildren(child, active, true);
    }
    return t;
}

Transform* TransformExtension::FindChild(const Transform* t, const std::function<bool(Transform*)>& predicate) {
    if (!t) return nullptr;
    // No copy is taken here, so a predicate should leave the child list alone.
    for (Transform* child : t->GetChildren())
        if (!predicate || predicate(child)) return child;
    return nullptr;
}

Transform* TransformExtension::FindFirstActiveChild(const Transform* t) {
    return FindChild(t, [](Transform* c) { return c->GetSceneObject()->IsActiveSelf(); });
}

Transform* TransformExtension::FindFirstInactiveChild(const Transform* t) {
    return FindChild(t, [](Transform* c) { return !c->GetSceneObject()->IsActiveSelf(); });
}

Transform* TransformExtension::CopyInfo(Transform* t, const Transform* target) {
    if (!t || !target) return t;
    // The parent comes first because local values are relative to it; written afterwards, they
    // stand whatever SetParent does to them.
    t->SetParent(target->GetParent(), false);
    t->SetLocalPosition(target->GetLocalPosition());
    t->SetLocalRotation(target->GetLocalRotation());
    t->SetLocalScale(target->GetLocalScale());
    return t;
}

Transform* TransformExtension::Parent(Transform* t, Transform* parent, bool worldPositionStays) {
    if (t) t->SetParent(parent, worldPositionStays);
    return t;
}

Transform* TransformExtension::LastSibling(Transform* t) {
    if (t) t->SetAsLastSibling();
    return t;
}

Transform* TransformExtension::FirstSibling(Transform* t) {
    if (t) t->SetAsFirstSibling();
    return t;
}

Transform* TransformExtension::SiblingIndex(Transform* t, int index) {
    if (t) t->SetSiblingIndex(index);
    return t;
}

Transform* TransformExtension::SetSizeDelta(Transform* t, Vec2 size) {
    if (auto* rect = dynamic_cast<engine::UIRect*>(t)) rect->SetSizeDelta(size);
    return t;
}

engine::Rect TransformExtension::GetWordRect(const Transform* t) {
    // The cast gives null both for a null transform and for another type, so one check covers
    // both.
    const auto* rect = dynamic_cast<const engine::UIRect*>(t);
    if (!rect) throw NullReferenceError("[GetWordRect] transform is null");
    const Vec2 size = rect->GetSize();
    const Vec3 scale = rect->GetLossyScale();
    const Vec3 position = rect->GetPosition();
    const float w = size.x * scale.x, h = size.y * scale.y;
    // Steps back half the extent from the position: size 100 by 50, scale 2 and position (300,
    // 200) give a corner at (200, 150) and an extent of 200 by 100.
    return {position.x - w * 0.5f, position.y - h * 0.5f, w, h};
}

bool TransformExtension::IsPositionIn(const Transform* t, Vec3 position, bool worldSpace, float rectScale) {
    // Must run first: it throws unless t is a UIRect, which makes the static_cast below valid.
    engine::Rect area = GetWordRect(t);
    Vec2 point{position.x, position.y};
    if (!worldSpace) {
        Vec3 world;
        // A screen point that cannot be converted counts as outside.
        if (!static_cast<const engine::UIRect*>(t)->ScreenPointToWorldPoint(point, world)) return false;
        point = {world.x, world.y};
    }
    const Vec2 center = area.Center();
    const float w = area.width * rectScale, h = area.height * rectScale;
    // With rectScale 0.5, a 200 by 100 area centred on (300, 200) shrinks to 100 by 50 with its
    // corner at (250, 175).
    return engine::Rect(center.x - w * 0.5f, center.y - h * 0.5f, w, h).Contains(point);
}

}  // namespace BaseFramework
