#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Live in the scene (not a prototype), not on its way out, active and enabled.
bool Visible(const Behaviour& b) {
    const SceneObject* o = b.GetSceneObject();
    return !o->IsAsset() && !b.IsDestroying() && !o->IsDestroying() && b.IsActiveAndEnabled();
}

// A layer outside 0 to 31 is in no mask; the range test also keeps the shift defined. Layer 5
// tests bit 32, so mask 0x21 includes it and mask 0x01 does not.
bool InMask(const Behaviour& b, int mask) {
    int layer = b.GetSceneObject()->GetLayer();
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) & (1u << layer)) != 0;
}

}  // namespace

RenderSystem::RenderSystem(Renderer& renderer) : _renderer(renderer) {}

RenderSystem::~RenderSystem() = default;

int RenderSystem::AddUIBuilder(int order, UIBuilder builder) {
    int handle = _nextHandle++;
    // upper_bound finds the place after all equal orders, which keeps them in the order added:
    // with orders 0, 10, 10, 20, a new 10 goes in at index 3.
    auto at = std::upper_bound(_builders.begin(), _builders.end(), order,
                               [](int o, const Builder& b) { return o < b.order; });
    _builders.insert(at, {handle, order, std::move(builder)});
    return handle;
}

void RenderSystem::RemoveUIBuilder(int handle) {
    // Handles are not reused, so a stale or unknown one removes nothing.
    std::erase_if(_builders, [handle](const Builder& b) { return b.handle == handle; });
}

void RenderSystem::Tick(World& world, double) {
    int width = Screen::Width(), height = Screen::Height();
    _renderer.BeginFrame(width, height);

    LightSetup light = RenderSettings::Get();
    light.hasLight = false;
    for (Component* c : world.ComponentsOfExactType<Light>()) {
        auto* l = static_cast<Light*>(c);
        if (!Visible(*l)) continue;
        light.hasLight = true;
        light.direction = l->GetTransform()->Forward();
        light.color = l->color;
        light.intensity = l->intensity;
        light.shadows = l->shadows;
        light.shadowStrength = l->shadowStrength;
        break;
    }

    // The UI first: a plain opaque screen over everything (the loading screen) hides the world,
    // which is then not drawn, so that the very first frame costs only the UI.
    _ui.Clear();
    _ui.SetCoverArea(static_cast<float>(width), static_cast<float>(height));
    // A builder may add or remove builders; walk a snapshot of the handles.
    std::vector<int>& handles = _handleScratch;
    handles.clear();
    for (const Builder& b : _builders) handles.push_back(b.handle);
    for (int handle : handles) {
        auto it = std::find_if(_builders.begin(), _builders.end(), [handle](const Builder& b) { return b.handle == handle; });
        if (it != _builders.end()) {
            UIBuilder build = it->build;  // a builder may add builders: the list may move under it
            build(_ui);
        }
    }
    // Beside a placed area the world shows in the bars, which the UI does not reach. The world is
    // still drawn once under the cover, in the frame after the first: the driver prepares its
    // shaders then, while the cover shows, rather than in the frame the cover goes away.
    const bool hidden = _ui.Covered() && !_renderer.LeavesBars();
    if (!hidden || (!_worldDrawn && _framesDrawn > 0)) {
        DrawCameras(world, light);
        _worldDrawn = true;
    }
    ++_framesDrawn;
    _renderer.RenderUI(_ui);
    _renderer.EndFrame();
}

void RenderSystem::DrawCameras(World& world, const LightSetup& light) {
    std::vector<Camera*>& cameras = _cameraScratch;
    cameras.clear();
    for (Component* c : world.ComponentsOfExactType<Camera>()) {
        auto* camera = static_cast<Camera*>(c);
        if (Visible(*camera)) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    if (cameras.empty()) {
        // Nothing looks at the world: show an even background rather than last frame's pixels.
        CameraSetup none;
        none.viewport[2] = Screen::Width();
        none.viewport[3] = Screen::Height();
        none.clear = ClearMode::SolidColor;
        none.background = Color::Black();
        _list.Reset({});
        _renderer.RenderCamera(none, _list, light);
    }
    for (Camera* camera : cameras) DrawCamera(world, *camera, light);
}

void RenderSystem::DrawCamera(World& world, Camera& camera, const LightSetup& light) {
    int width = Screen::Width(), height = Screen::Height();
    Projection projection = camera.GetProjection();
    CameraSetup setup;
    setup.view = projection.ViewMatrix();
    setup.projection = projection.ProjectionMatrix(projection.Aspect(width, height));
    setup.position = projection.position;
    projection.PixelRect(width, height, setup.viewport);
    // A camera over the whole game draws across the whole window, bars included, with the same
    // vertical view: the game's tall area is then exactly the middle of its picture, so every
    // world-to-screen answer within the area stays as it was, and a wide window shows more of the
    // world beside the building instead of dark bars.
    const bool wholeGame = setup.viewport[0] == 0 && setup.viewport[1] == 0 && setup.viewport[2] == width &&
                           setup.viewport[3] == height;
    if (wholeGame && _renderer.LeavesBars()) {
        _renderer.WindowViewport(setup.viewport);
        setup.projection = projection.ProjectionMatrix(projection.Aspect(setup.viewport[2], setup.viewport[3]));
    }
    setup.clear = camera.clear;
    setup.background = camera.backgroundColor;
    setup.sky = camera.GetSky();

    ViewPoint view;
    view.position = projection.position;
    view.right = projection.rotation * Vec3::Right();
    view.up = projection.rotation * Vec3::Up();
    view.forward = projection.rotation * Vec3::Forward();
    view.orthographic = camera.orthographic;
    _list.Reset(view);

    int mask = camera.cullingMask;
    for (Component* c : world.ComponentsOfExactType<MeshRenderer>()) {
        auto* r = static_cast<MeshRenderer*>(c);
        if (!r->mesh || !Visible(*r) || !InMask(*r, mask)) continue;
        const Material& material = r->material ? *r->material : _defaultLit;
        _list.AddMesh(*r->mesh, material, r->GetTransform()->LocalToWorldMatrix(), r->color, r->castShadows,
                      r->shadowGround);
    }
    for (Component* c : world.ComponentsOfExactType<ParticleRenderer>()) {
        auto* r = static_cast<ParticleRenderer*>(c);
        // An emitter on the same object supplies the particles; otherwise they were written here.
        const std::vector<Particle>* particles = &r->particles;
        if (auto* emitter = r->GetComponent<ParticleSystem>(); emitter && r->particles.empty())
            particles = &emitter->GetParticles();
        if (particles->empty() || !Visible(*r) || !InMask(*r, mask)) continue;
        _list.AddParticles(r->material ? *r->material : _defaultParticles, particles->data(), particles->size());
    }
    std::vector<Vec3>& points = _pointScratch;
    for (Component* c : world.ComponentsOfExactType<LineRenderer>()) {
        auto* r = static_cast<LineRenderer*>(c);
        if (r->positions.size() < 2 || !Visible(*r) || !InMask(*r, mask)) continue;
        const Vec3* data = r->positions.data();
        if (!r->useWorldSpace) {
            Mat4 m = r->GetTransform()->LocalToWorldMatrix();
            points.clear();
            for (Vec3 p : r->positions) points.push_back(m.MultiplyPoint3x4(p));
            data = points.data();
        }
        _list.AddLine(r->material ? *r->material : _defaultLine, data, r->positions.size(), r->startWidth, r->endWidth,
                      r->startColor, r->endColor, r->textureMode, r->textureScale, r->textureOffset);
    }
    if (camera.fogEnd > camera.fogStart) {
        LightSetup hazy = light;
        hazy.fogStart = camera.fogStart + camera.standBack;
        hazy.fogEnd = camera.fogEnd + camera.standBack;
        hazy.fogColor = camera.skyHorizon;
        _renderer.RenderCamera(setup, _list, hazy);
    } else {
        _renderer.RenderCamera(setup, _list, light);
    }
}

}  // namespace engine
