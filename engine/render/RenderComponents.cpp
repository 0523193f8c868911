/*
 * Binds the scene field names of the render components to their members and defines the small
 * runtime helpers that go with them. RegisterRenderComponents is the entry point and calls each
 * component's Register in turn. The two FieldCodec specialisations turn JSON strings into meshes
 * and line texture modes on loading and copy those fields on cloning. The scene-wide light values
 * also live here, as one process-wide object that RenderSystem copies at the start of each frame.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

/// A mesh field: the name of a built-in primitive.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx, std::string_view field) {
        PrimitiveType type;
        // The type test comes first because get<std::string>() throws on JSON that is not a
        // string.
        if (!j.is_string() || !Mesh::ParsePrimitive(j.get<std::string>(), type))
            detail::FieldFail(ctx, field, "expected \"Box\", \"Sphere\", \"Cylinder\", \"Capsule\", \"Plane\", \"Quad\", \"LowSphere\" or \"LowCylinder\"");
        out = Mesh::Primitive(type);
    }
    // Copies the pointer only, so a clone draws the very same Mesh object as its source.
    static void Copy(const std::shared_ptr<Mesh>& src, std::shared_ptr<Mesh>& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<LineTextureMode> {
    static void Load(const nlohmann::json& j, LineTextureMode& out, LoadContext& ctx, std::string_view field) {
        // Comparing JSON with a string is simply false for numbers, objects or null, so these
        // reach the failure branch without a type test.
        if (j == "Stretch")
            out = LineTextureMode::Stretch;
        else if (j == "Tile")
            out = LineTextureMode::Tile;
        else
            detail::FieldFail(ctx, field, "expected \"Stretch\" or \"Tile\"");
    }
    static void Copy(const LineTextureMode& src, LineTextureMode& dst, const CloneContext&) { dst = src; }
};

void MeshRenderer::Register(ComponentRegistry& registry) {
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("shadowGround", &MeshRenderer::shadowGround);
}

// Copy on first use: the first call replaces the possibly shared material with a private copy, or
// with a new "Lit" one if none is set. Later calls return that same copy, so changes through the
// reference do not reach other renderers.
Material& MeshRenderer::GetInstanceMaterial() {
    if (!_ownsMaterial) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Lit");
        _ownsMaterial = true;
    }
    return *material;
}

void Light::Register(ComponentRegistry& registry) {
    registry.Add<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength);
}

void LineRenderer::Register(ComponentRegistry& registry) {
    registry.Add<LineRenderer>("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("material", &LineRenderer::material)
        .Field("textureMode", &LineRenderer::textureMode)
        .Field("textureOffset", &LineRenderer::textureOffset)
        .Field("textureScale", &LineRenderer::textureScale);
}

// Works like the MeshRenderer version, but an unset material becomes a new "Line" one.
Material& LineRenderer::GetInstanceMaterial() {
    if (!_ownsMaterial) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Line");
        _ownsMaterial = true;
    }
    return *material;
}

void ParticleRenderer::Register(ComponentRegistry& registry) {
    registry.Add<ParticleRenderer>("ParticleRenderer").Field("material", &ParticleRenderer::material);
}

LightSetup& RenderSettings::Get() {
    // Built on the first call and shared by every world in the process.
    static LightSetup settings;
    return settings;
}

// Assigns through the reference, so references obtained earlier from Get stay valid and see the
// defaults.
void RenderSettings::Reset() { Get() = LightSetup{}; }

void RegisterRenderComponents(ComponentRegistry& registry) {
    // Stands before the early return, so it runs on every call, even for a registry that already
    // has the components.
    RegisterRenderAssetLoaders();
    // Camera stands for the whole group, so the five must always be registered together.
    if (registry.Has<Camera>()) return;  // the group is in already
    Camera::Register(registry);
    MeshRenderer::Register(registry);
    Light::Register(registry);
    LineRenderer::Register(registry);
    ParticleRenderer::Register(registry);
}

}  // namespace engine
