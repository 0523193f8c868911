#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"

/// Zooms the main camera's orthographic size with a two-finger pinch (the mouse wheel makes one up).
class CameraController final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    static inline CameraController* Instance = nullptr;  ///< the last controller created
    engine::Vec3 ZoomRange;    ///< content "ZoomRange": x size at zoom 0, y size at zoom 1, z step per frame
    float oldDistance = 0;     ///< finger distance at the previous pinch frame (pixels)
    float newDistance = 0;     ///< finger distance at this pinch frame
    float zoomVal = 1;         ///< 0..1

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void ZoomIn();
    void ZoomOut();
    /// The orthographic size at the current zoom.
    float Size() const { return ZoomRange.x + (ZoomRange.y - ZoomRange.x) * zoomVal; }

private:
    void ApplySize();
};
