#include "battle/CameraController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"

void CameraController::Register(engine::ComponentRegistry& registry) {
    registry.Add<CameraController>("CameraController").Field("ZoomRange", &CameraController::ZoomRange);
}

void CameraController::OnCreate() { Instance = this; }

void CameraController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CameraController::OnUpdate() {
    if (engine::Input::touchCount() < 2) return;
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved) return;
    const float d = engine::Vec2::Distance(a.position, b.position);
    newDistance = d;
    if (d - oldDistance > 0)
        ZoomIn();
    else
        ZoomOut();
    oldDistance = newDistance;
}

void CameraController::ZoomIn() {
    zoomVal = std::clamp(zoomVal + ZoomRange.z, 0.0f, 1.0f);
    ApplySize();
}

void CameraController::ZoomOut() {
    zoomVal = std::clamp(zoomVal - ZoomRange.z, 0.0f, 1.0f);
    ApplySize();
}

void CameraController::ApplySize() {
    if (engine::Camera* camera = engine::Camera::Main()) camera->orthographicSize = Size();
}
