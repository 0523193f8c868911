#pragma once
#include <cstdint>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

/// Zooms the main camera's orthographic size with a two-finger pinch (the mouse wheel makes one up),
/// and shakes the camera briefly when asked (explosions).
class CameraController final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    static inline CameraController* Instance = nullptr;  ///< the last controller created
    engine::Vec3 ZoomRange;    ///< content "ZoomRange": x size at zoom 0, y size at zoom 1, z step per frame
    float oldDistance = 0;     ///< finger distance at the previous pinch frame (pixels)
    float newDistance = 0;     ///< finger distance at this pinch frame
    float zoomVal = 1;         ///< 0..1
    float shakeAmplitude = 0.14f;  ///< content "shakeAmplitude": largest offset, world units
    float shakeDuration = 0.25f;   ///< content "shakeDuration": game seconds until the camera is back

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void ZoomIn();
    void ZoomOut();
    /// The orthographic size at the current zoom.
    float Size() const { return ZoomRange.x + (ZoomRange.y - ZoomRange.x) * zoomVal; }
    /// Starts (or restarts) a shake that decays to nothing over shakeDuration; the camera then
    /// stands exactly where it stood before. Under reduced motion the camera stays still.
    void Shake();
    /// True while a shake is running.
    bool IsShaking() const { return _shakeLeft > 0; }

private:
    void ApplySize();
    void EndShake();

    float _shakeLeft = 0;             // game seconds of the running shake still to go
    engine::Vec3 _restPosition;       // local position to come back to
    std::uint32_t _shakeCount = 0;    // shakes started: picks each shake's direction
};
