#pragma once
#include "engine/math/Math.h"

namespace engine {

/// A ray in world space.
struct Ray {
    Vec3 origin;
    Vec3 direction;  ///< unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A rectangle in viewport units (0..1 of the screen), origin bottom-left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

/// Where a camera is and how it projects: the maths behind a camera, without the scene.
/// The camera looks along its +z with +y up; screen points are pixels from the bottom-left
/// corner, with z the distance in front of the camera along its forward axis.
struct Projection {
    Vec3 position;
    Quat rotation;
    bool orthographic = false;
    float fieldOfView = 60.0f;      ///< vertical, degrees (perspective)
    float orthographicSize = 5.0f;  ///< half the view's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewportRect viewport;

    /// World to GL view space (looking along −z).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    /// The camera's pixel rectangle on a screen of this size.
    void PixelRect(int screenWidth, int screenHeight, int out[4]) const;
    float Aspect(int screenWidth, int screenHeight) const;

    Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
    /// `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen, int screenWidth, int screenHeight) const;
    /// Viewport points are 0..1 across the camera's rectangle, z the distance in front.
    Vec3 WorldToViewportPoint(Vec3 world, int screenWidth, int screenHeight) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint, int screenWidth, int screenHeight) const;
    /// From the near plane through the pixel.
    Ray ScreenPointToRay(Vec2 screen, int screenWidth, int screenHeight) const;
};

}  // namespace engine
