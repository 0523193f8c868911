/*
 * Converts points between world, viewport and screen space for a perspective or orthographic
 * camera. The screen functions wrap the viewport ones, adding the offset and size of the pixel
 * rectangle from PixelRect. Both directions keep z as the distance along the camera's forward
 * axis, so a result can be fed back to recover the point.
 */
#include "engine/render/Projection.h"

#include <algorithm>

namespace engine {

Mat4 Projection::ViewMatrix() const {
    // Cameras look along +z; GL's view space looks along −z, so the z axis is mirrored.
    return Mat4::Scale({1, 1, -1}) * Mat4::Rotate(rotation.Inverse()) * Mat4::Translate(-position);
}

Mat4 Projection::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return Mat4::Ortho(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

void Projection::PixelRect(int screenWidth, int screenHeight, int out[4]) const {
    float x0 = Clamp01(viewport.x), y0 = Clamp01(viewport.y);
    float x1 = Clamp01(viewport.x + viewport.width), y1 = Clamp01(viewport.y + viewport.height);
    out[0] = static_cast<int>(std::lround(x0 * screenWidth));
    out[1] = static_cast<int>(std::lround(y0 * screenHeight));
    // Edges are rounded rather than sizes, so adjoining viewports meet without a gap: on 801
    // pixels the left half is 0 to 401 and the right starts at 401. The minimum of 1 protects the
    // division in Aspect.
    out[2] = std::max(static_cast<int>(std::lround(x1 * screenWidth)) - out[0], 1);
    out[3] = std::max(static_cast<int>(std::lround(y1 * screenHeight)) - out[1], 1);
}

float Projection::Aspect(int screenWidth, int screenHeight) const {
    int r[4];
    PixelRect(screenWidth, screenHeight, r);
    return static_cast<float>(r[2]) / static_cast<float>(r[3]);
}

Vec3 Projection::WorldToViewportPoint(Vec3 world, int screenWidth, int screenHeight) const {
    Vec3 local = rotation.Inverse() * (world - position);
    Vec4 clip = ProjectionMatrix(Aspect(screenWidth, screenHeight)) * Vec4(local.x, local.y, -local.z, 1.0f);
    // Keeps the division finite for points level with the camera. Points behind it have a negative
    // z in the result, which callers should test before using x and y.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, local.z};
}

Vec3 Projection::WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const {
    Vec3 v = WorldToViewportPoint(world, screenWidth, screenHeight);
    int r[4];
    PixelRect(screenWidth, screenHeight, r);
    return {r[0] + v.x * r[2], r[1] + v.y * r[3], v.z};
}

Vec3 Projection::ViewportToWorldPoint(Vec3 p, int screenWidth, int screenHeight) const {
    float ndcX = p.x * 2 - 1, ndcY = p.y * 2 - 1;
    Vec3 local;
    if (orthographic) {
        float aspect = Aspect(screenWidth, screenHeight);
        local = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, p.z};
    } else {
        // Half the view's height at distance 1; at 60 degrees it is 0.577, so 5.77 at distance 10.
        float t = std::tan(fieldOfView * DEG2RAD * 0.5f);
        float aspect = Aspect(screenWidth, screenHeight);
        local = {ndcX * t * aspect * p.z, ndcY * t * p.z, p.z};
    }
    return position + rotation * local;
}

Vec3 Projection::ScreenToWorldPoint(Vec3 screen, int screenWidth, int screenHeight) const {
    int r[4];
    PixelRect(screenWidth, screenHeight, r);
    Vec3 v{(screen.x - r[0]) / static_cast<float>(r[2]), (screen.y - r[1]) / static_cast<float>(r[3]), screen.z};
    return ViewportToWorldPoint(v, screenWidth, screenHeight);
}

Ray Projection::ScreenPointToRay(Vec2 screen, int screenWidth, int screenHeight) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip}, screenWidth, screenHeight);
    // One unit further forward, so the difference is never zero. Orthographic cameras get parallel
    // rays this way.
    Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip + 1.0f}, screenWidth, screenHeight);
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace engine
