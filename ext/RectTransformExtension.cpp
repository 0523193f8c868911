/*
 * Measures UI rectangles and changes their position or size. The measurements start from world
 * corners, or from size, pivot and scale. No pointer is checked for null, so callers must pass
 * valid ones.
 */
#include "ext/RectTransformExtension.h"

#include <algorithm>
#include <cmath>

namespace BaseFramework {

engine::Vec3 RectTransformExtension::RelativePosition(const engine::UIRect* rect, const engine::Transform* target) {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Starting from a real corner rather than zero keeps the origin from being drawn into the
    // bounds.
    Vec3 min = corners[0], max = corners[0];
    for (const Vec3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z)};
    }
    return target->InverseTransformPoint((min + max) * 0.5f);
}

engine::Vec2 RectTransformExtension::GetWorldSize(const engine::UIRect* rect) {
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    // The absolute values keep the size positive when the third corner lies left of or below the
    // first.
    return {std::fabs(corners[2].x - corners[0].x), std::fabs(corners[2].y - corners[0].y)};
}

engine::UIRect* RectTransformExtension::AnchorPosX(engine::UIRect* rect, float x) {
    // Both axes are written together, so the current y is read back to preserve it.
    rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
    return rect;
}

engine::UIRect* RectTransformExtension::AnchorPosY(engine::UIRect* rect, float y) {
    rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, y});
    return rect;
}

engine::UIRect* RectTransformExtension::SetSizeWidth(engine::UIRect* rect, float width) {
    rect->SetSizeDelta({width, rect->GetSizeDelta().y});
    return rect;
}

engine::UIRect* RectTransformExtension::SetSizeHeight(engine::UIRect* rect, float height) {
    rect->SetSizeDelta({rect->GetSizeDelta().x, height});
    return rect;
}

engine::UIRect* RectTransformExtension::SetSize(engine::UIRect* rect, Vec2 size) {
    rect->SetSizeDelta(size);
    return rect;
}

engine::Vec3 RectTransformExtension::GetCenterPosition(const engine::UIRect* rect) {
    const Vec2 size = rect->GetSize(), pivot = rect->GetPivot();
    const Vec3 scale = rect->GetLossyScale();
    // With width 100, scale 2 and pivot x 0.25, the centre lies 100 * 2 * 0.25 = 50 to the right
    // of the position.
    return rect->GetPosition() + Vec3{size.x * scale.x * (0.5f - pivot.x), size.y * scale.y * (0.5f - pivot.y), 0};
}

}  // namespace BaseFramework
