#pragma once
#include "engine/math/Math.h"

namespace engine {
class UIRect;
}

/// Placing straight UI lines between two points.
class ExpressionUtils {
public:
    /// The angle of the line from p1 to p2, in degrees from the x axis (−180 … 180).
    static float PointToAngle(engine::Vec2 p1, engine::Vec2 p2);
    /// Centres the line between the two local points, makes it as wide as they are apart (its
    /// height kept) and turns it along them.
    static void SetLinePosition(engine::UIRect* lineTrans, engine::Vec2 localPos1, engine::Vec2 localPos2);
};
