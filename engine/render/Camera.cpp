/*
 * Connects the camera component to content, to the world and to the screen. Registration ties
 * content field names to members, and a codec turns the clear mode's names into enum values.
 * Coordinate conversions and pixel sizes all take the same path: a fresh Projection is built from
 * the transform and the fields, then given the current screen size. Nothing is cached, so a moved
 * object, a changed field or a resized screen counts from the next call on.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/World.h"

namespace engine {

template <>
struct FieldCodec<ClearMode> {
    static void Load(const nlohmann::json& j, ClearMode& out, LoadContext& ctx, std::string_view field) {
        static constexpr std::pair<const char*, ClearMode> NAMES[] = {{"Sky", ClearMode::Sky},
                                                                       {"SolidColor", ClearMode::SolidColor},
                                                                       {"DepthOnly", ClearMode::DepthOnly},
                                                                       {"Nothing", ClearMode::Nothing}};
        // A value that is not a string and a name missing from the table both end at the failure
        // below, with `out` left as it was. Names match by exact case, so "sky" is refused.
        if (j.is_string())
            for (auto& [n, v] : NAMES)
                if (j.get<std::string>() == n) {
                    out = v;
                    return;
                }
        detail::FieldFail(ctx, field, "expected \"Sky\", \"SolidColor\", \"DepthOnly\" or \"Nothing\"");
    }
    static void Copy(const ClearMode& src, ClearMode& dst, const CloneContext&) { dst = src; }
};

void Camera::Register(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clear", &Camera::clear)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport)
        .Field("skyTop", &Camera::skyTop)
        .Field("skyHorizon", &Camera::skyHorizon)
        .Field("skyBottom", &Camera::skyBottom)
        .Field("horizonHeight", &Camera::horizonHeight)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (!world) return nullptr;
    Camera* best = nullptr;
    for (Component* c : world->ComponentsOfExactType<Camera>()) {
        auto* camera = static_cast<Camera*>(c);
        SceneObject* o = camera->GetSceneObject();
        if (o->IsAsset() || camera->IsDestroying() || !camera->IsActiveAndEnabled() || !o->CompareTag("MainCamera"))
            continue;
        // The lowest depth wins, and the strict comparison keeps the earlier camera on a tie: with
        // depths 0, -1, -1 the second one is returned.
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

Projection Camera::GetProjection() const {
    Projection p;
    Transform* t = GetTransform();
    p.position = t->GetPosition();
    p.rotation = t->GetRotation();
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClip;
    // `farClip` counts from a place `standBack` units ahead of the camera, while the projection
    // measures from the camera itself, hence the sum: 1000 with a stand-back of 50 puts the far
    // plane at 1050. The near plane is not shifted.
    p.farClip = farClip + standBack;
    p.viewport = {viewport.x, viewport.y, viewport.z, viewport.w};
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return GetProjection().WorldToScreenPoint(world, Screen::Width(), Screen::Height());
}
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return GetProjection().ScreenToWorldPoint(screen, Screen::Width(), Screen::Height());
}
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return GetProjection().WorldToViewportPoint(world, Screen::Width(), Screen::Height());
}
Vec3 Camera::ViewportToWorldPoint(Vec3 viewportPoint) const {
    return GetProjection().ViewportToWorldPoint(viewportPoint, Screen::Width(), Screen::Height());
}
Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return GetProjection().ScreenPointToRay(screen, Screen::Width(), Screen::Height());
}
int Camera::PixelWidth() const {
    int r[4];
    // PixelRect fills four ints, of which the third is the width and the fourth, used by
    // PixelHeight, the height.
    GetProjection().PixelRect(Screen::Width(), Screen::Height(), r);
    return r[2];
}
int Camera::PixelHeight() const {
    int r[4];
    GetProjection().PixelRect(Screen::Width(), Screen::Height(), r);
    return r[3];
}

}  // namespace engine
