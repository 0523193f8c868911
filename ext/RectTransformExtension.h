#pragma once
#include "engine/math/Math.h"
#include "engine/ui/UIRect.h"

namespace BaseFramework {

/// Operations on UI rectangles; they expect a present rectangle. Setters return it.
class RectTransformExtension {
public:
    RectTransformExtension() = delete;
    using Vec2 = engine::Vec2;
    using Vec3 = engine::Vec3;

    /// The centre of this rectangle's world bounds, in target's local space.
    static Vec3 RelativePosition(const engine::UIRect* rect, const engine::Transform* target);
    /// |third world corner − first world corner| in x and y.
    static Vec2 GetWorldSize(const engine::UIRect* rect);
    static engine::UIRect* AnchorPosX(engine::UIRect* rect, float x);
    static engine::UIRect* AnchorPosY(engine::UIRect* rect, float y);
    /// Replace one or both components of the size (sizeDelta).
    static engine::UIRect* SetSizeWidth(engine::UIRect* rect, float width);
    static engine::UIRect* SetSizeHeight(engine::UIRect* rect, float height);
    static engine::UIRect* SetSize(engine::UIRect* rect, Vec2 size);
    /// The world position plus (width × world scale x × (0.5 − pivot x), height × world scale y
    /// × (0.5 − pivot y), 0): the rectangle's centre for an unrotated rectangle.
    static Vec3 GetCenterPosition(const engine::UIRect* rect);
};

}  // namespace BaseFramework
