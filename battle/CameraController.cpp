#include "battle/CameraController.h"

#include <algorithm>
#include <cmath>

#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/SceneData.h"
#include "battle/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Clock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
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

// The pinch zooms around the frame: at the far end of the range the frame shows as made.
void CameraController::ApplySize() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    camera->orthographicSize = _framedSize > 0 && ZoomRange.y > 0 ? _framedSize * Size() / ZoomRange.y : Size();
}

CameraController::Framing CameraController::Fit(const std::vector<engine::Vec3>& points, engine::Quat rotation,
                                                engine::Vec3 from, float aspect, float bandLow, float bandHigh, float side) {
    Framing out{0, from};
    if (points.empty() || aspect <= 0 || bandHigh <= bandLow) return out;
    const engine::Vec3 right = rotation * engine::Vec3::Right(), up = rotation * engine::Vec3::Up();
    float rMin = 1e30f, rMax = -1e30f, uMin = 1e30f, uMax = -1e30f;
    for (const engine::Vec3& p : points) {
        const engine::Vec3 d = p - from;
        const float r = engine::Vec3::Dot(d, right), u = engine::Vec3::Dot(d, up);
        rMin = std::min(rMin, r), rMax = std::max(rMax, r);
        uMin = std::min(uMin, u), uMax = std::max(uMax, u);
    }
    // An orthographic view maps the view plane linearly: the height of the points over the
    // band's share of the view, or their width over the width's usable share, whichever asks more.
    const float usableWidth = std::max(1.0f - 2.0f * side, 0.1f);
    out.size = std::max((uMax - uMin) / (2.0f * (bandHigh - bandLow)), (rMax - rMin) / (2.0f * aspect * usableWidth));
    out.size = std::max(out.size, 1e-3f);
    // The points' middle goes to the band's middle, and to the middle of the width.
    const float bandMiddle = 0.5f * (bandLow + bandHigh);
    const float du = 0.5f * (uMin + uMax) - (bandMiddle - 0.5f) * 2.0f * out.size;
    const float dr = 0.5f * (rMin + rMax);
    out.position = from + right * dr + up * du;
    return out;
}

// A band high in the view (large pages below it) shifts the view down its plane until the bottom
// edge of the view starts under the ground, which then shows as sky. Backing off along the view
// changes nothing an orthographic camera shows but puts that edge back above the ground.
engine::Vec3 CameraController::Unclipped(const Framing& f, engine::Quat rotation) {
    const engine::Vec3 up = rotation * engine::Vec3::Up(), forward = rotation * engine::Vec3::Forward();
    const float bottom = (f.position - up * f.size).y;
    if (!(forward.y < -1e-3f) || bottom >= GROUND_CLEARANCE) return f.position;
    return f.position - forward * ((GROUND_CLEARANCE - bottom) / -forward.y);
}

void CameraController::SetBand(float low, float high) {
    _bandLow = std::clamp(low, 0.0f, 1.0f);
    _bandHigh = std::clamp(high, _bandLow, 1.0f);
    _hasBand = _bandHigh - _bandLow > 0.05f;
}

std::vector<engine::Vec3> CameraController::BattlePoints() {
    std::vector<engine::Vec3> points;
    const SceneData* scene = SceneManager::locationSceneData.get();
    const BuildingGo* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    if (!scene || !building) return points;
    // The fragments as they stand, hidden ones too: a restored building is framed as it was built.
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (const BuildingGo::Node& part : building->linkNodes)
        for (const auto& node : part.nodes)
            if (const engine::SceneObject* o = node.Get()) {
                const engine::Vec3 p = o->GetTransform()->GetPosition();
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    auto box = [&points](engine::Vec3 a, engine::Vec3 b) {
        for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z});
    };
    if (lo.x <= hi.x) {
        const float m = FRAGMENT_MARGIN;
        box({lo.x - m, lo.y - m, lo.z - m}, {hi.x + m, hi.y + m, hi.z + m});
    }
    // Every slot of every formation: buying a catapult never moves the frame.
    for (const auto& root : scene->catapultRoot)
        if (const engine::Transform* formation = root.Get())
            for (const engine::Transform* slot : formation->GetChildren()) {
                const engine::Vec3 p = slot->GetPosition();
                const float w = CATAPULT_HALF_WIDTH;
                box({p.x - w, p.y, p.z - w}, {p.x + w, p.y + CATAPULT_HEIGHT, p.z + w});
            }
    return points;
}

// Framed once per building and whenever the band or the view's shape changes, never while the
// fragments fly: the frame holds still as the building comes down.
void CameraController::Reframe() {
    engine::Camera* camera = GetSceneObject()->GetComponent<engine::Camera>();
    if (!camera || !camera->orthographic || !_hasBand) return;
    const int w = camera->PixelWidth(), h = camera->PixelHeight();
    const void* building = BuildingModule::instance()->atkTargetBuildingGo.Get();
    const SceneData* scene = SceneManager::locationSceneData.get();
    if (!building || !scene || w <= 0 || h <= 0) return;
    // Buildings come from a pool: the same object may stand at the next location.
    if (building == _framedBuilding && scene == _framedScene && scene->locationID == _framedLocation && w == _framedWidth && h == _framedHeight && _bandLow == _framedBandLow &&
        _bandHigh == _framedBandHigh)
        return;
    const std::vector<engine::Vec3> points = BattlePoints();
    if (points.empty()) return;
    EndShake();
    engine::Transform* t = GetTransform();
    if (!_hasHome) {
        _home = t->GetPosition();
        _hasHome = true;
    }
    const Framing f = Fit(points, t->GetRotation(), _home, static_cast<float>(w) / static_cast<float>(h), _bandLow, _bandHigh,
                          SIDE_MARGIN);
    // Backed off, the camera keeps its haze and its far plane where they were from the view plane.
    const engine::Vec3 at = Unclipped(f, t->GetRotation());
    camera->standBack = engine::Vec3::Dot(f.position - at, t->GetRotation() * engine::Vec3::Forward());
    t->SetPosition(at);
    _framedSize = f.size;
    ApplySize();
    _framedBuilding = building;
    _framedScene = scene;
    _framedLocation = scene->locationID;
    _framedWidth = w, _framedHeight = h;
    _framedBandLow = _bandLow, _framedBandHigh = _bandHigh;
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
    Reframe();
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
