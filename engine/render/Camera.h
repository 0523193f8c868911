#pragma once
#include <vector>

#include "engine/render/Projection.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// A camera: what part of the world is drawn where on the screen. Looks along its object's +z.
/// Screen points are pixels from the screen's bottom-left corner (Screen::Width × Height).
class Camera final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    /// The first active, enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();

    bool orthographic = false;       ///< content "orthographic"
    float orthographicSize = 5.0f;   ///< content "orthographicSize": half the view's height in world units
    float fieldOfView = 60.0f;       ///< content "fieldOfView": vertical, degrees
    float nearClip = 0.3f;           ///< content "nearClip"
    float farClip = 1000.0f;         ///< content "farClip"
    float depth = 0.0f;              ///< content "depth": cameras draw in increasing depth
    ClearMode clear = ClearMode::Sky;  ///< content "clear": "Sky", "SolidColor", "DepthOnly", "Nothing"
    Color backgroundColor = Color::Hex(0x30404f);  ///< content "backgroundColor"
    Color skyTop = SkyGradient{}.top;          ///< content "skyTop": the gradient behind the scene
    Color skyHorizon = SkyGradient{}.horizon;  ///< content "skyHorizon"
    Color skyBottom = SkyGradient{}.bottom;    ///< content "skyBottom"
    float horizonHeight = SkyGradient{}.horizonHeight;  ///< content "horizonHeight": 0 bottom .. 1 top
    /// Content "fogStart" / "fogEnd": distances where haze starts and where it hides everything,
    /// fading to `skyHorizon` so that far ground meets the sky; no haze when end <= start.
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    /// World units the camera stands behind the place its haze and its far plane are measured
    /// from (an orthographic camera backed off along its view draws the same picture); not content.
    float standBack = 0.0f;
    int cullingMask = -1;            ///< content "cullingMask": layers drawn (bit per layer)
    Vec4 viewport{0, 0, 1, 1};       ///< content "viewport": x, y, width, height in 0..1 of the screen

    SkyGradient GetSky() const { return {skyTop, skyHorizon, skyBottom, horizonHeight}; }
    /// The projection at the object's current place, for the current screen.
    Projection GetProjection() const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    /// Pixel size of the camera's rectangle.
    int PixelWidth() const;
    int PixelHeight() const;
};

}  // namespace engine
