/*
 * Lays a UI rectangle along the straight line between two points by setting its centre, width and
 * rotation.
 */
#include "ui/effect/ExpressionUtils.h"

#include <cmath>

#include "engine/ui/UIRect.h"

float ExpressionUtils::PointToAngle(engine::Vec2 p1, engine::Vec2 p2) {
    return std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0f / 3.1415927f;
}

void ExpressionUtils::SetLinePosition(engine::UIRect* lineTrans, engine::Vec2 localPos1, engine::Vec2 localPos2) {
    if (!lineTrans) return;
    engine::Vec2 mid = (localPos1 + localPos2) * 0.5f;
    engine::Vec3 local = lineTrans->GetLocalPosition();
    lineTrans->SetLocalPosition({mid.x, mid.y, local.z});
    lineTrans->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, engine::Vec2::Distance(localPos1, localPos2));
    // From (0, 0) to (6, 8) the centre is (3, 4), the width 10 and the angle about 53.13 degrees.
    lineTrans->SetLocalEulerAngles({0, 0, PointToAngle(localPos1, localPos2)});
}
