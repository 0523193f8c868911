#include "battle/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Transform.h"
#include "ui/effect/ReducedMotion.h"

namespace {
// The offset swings about this many times a second while it decays.
constexpr float SHAKE_FREQUENCY = 28.0f;
constexpr float TWO_PI = 6.28318531f;
// Successive shakes start in directions a golden angle apart: varied, yet the same every run.
constexpr float GOLDEN_ANGLE = 2.39996323f;
}  // namespace

void CameraController::Register(engine::ComponentRegistry& registry) {
    registry.Add<CameraController>("CameraController")
        .Field("ZoomRange", &CameraController::ZoomRange)
        .Field("shakeAmplitude", &CameraController::shakeAmplitude)
        .Field("shakeDuration", &CameraController::shakeDuration);
}

void CameraController::OnCreate() { Instance = this; }

void CameraController::OnDisable() { EndShake(); }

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

// A restart keeps the rest position of the running shake, so overlapping explosions never
// leave the camera displaced.
void CameraController::Shake() {
    if (shakeDuration <= 0 || shakeAmplitude <= 0 || ReducedMotion::On()) return;
    if (!IsShaking()) _restPosition = GetTransform()->GetLocalPosition();
    _shakeLeft = shakeDuration;
    ++_shakeCount;
}

// The offset lies in the view plane (the camera's right and up), swings along one direction
// and fades with the square of the time left, reaching zero as the shake ends.
void CameraController::OnLateUpdate() {
    if (!IsShaking()) return;
    const float left = _shakeLeft - engine::Time::deltaTime();
    if (left <= 0) {
        EndShake();
        return;
    }
    _shakeLeft = left;
    const float fade = _shakeLeft / shakeDuration;
    const float elapsed = shakeDuration - _shakeLeft;
    const float swing = std::cos(TWO_PI * SHAKE_FREQUENCY * elapsed);
    const float angle = GOLDEN_ANGLE * static_cast<float>(_shakeCount);
    engine::Transform* t = GetTransform();
    const engine::Vec3 along = t->GetLocalRotation() * engine::Vec3(std::cos(angle), std::sin(angle), 0);
    t->SetLocalPosition(_restPosition + along * (shakeAmplitude * fade * fade * swing));
}

void CameraController::EndShake() {
    if (!IsShaking()) return;
    _shakeLeft = 0;
    GetTransform()->SetLocalPosition(_restPosition);
}
