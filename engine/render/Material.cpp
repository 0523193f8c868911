/*
 * Keeps a shader name, the render state derived from it and a list of named, typed values. Setters
 * go through Slot, which finds or creates the entry and bumps the version; getters go through Find
 * and check the type. The main texture's scale and offset share one vector, so each setter
 * rewrites the other half unchanged.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string shaderName) { SetShader(std::move(shaderName)); }

// Overwrites blend, zWrite, cull and renderQueue, so custom values must be set after this call.
// zTest and the named values stay.
void Material::SetShader(std::string shaderName) {
    _shader = std::move(shaderName);
    // The view must be taken after the move, since it points into _shader.
    std::string_view s = _shader;
    bool additive = s == "Particles/Additive";
    bool blended = additive || s.starts_with("Particles/") || s.starts_with("UI/") || s == "Line";
    blend = additive ? BlendMode::Additive : (blended ? BlendMode::Alpha : BlendMode::Opaque);
    // Blended surfaces leave depth unwritten so that they do not hide what is drawn behind them
    // later.
    zWrite = !blended;
    cull = blended ? CullMode::Off : CullMode::Back;
    renderQueue = blended ? RENDER_QUEUE_TRANSPARENT : RENDER_QUEUE_OPAQUE;
    ++_version;
}

// The reference is good only until another property is added, because growing the vector can move
// its entries. The version rises even when the caller stores an equal value.
Material::Property& Material::Slot(std::string_view name, PropertyType type) {
    ++_version;
    for (Property& p : _properties) {
        if (p.name == name) {
            p.type = type;
            return p;
        }
    }
    Property& p = _properties.emplace_back();
    p.name = std::string(name);
    p.type = type;
    return p;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p;
    return nullptr;
}

void Material::SetColor(std::string_view name, Color value) {
    // Colours are stored as vectors, so GetVector can read them too, while GetFloat returns its
    // fallback.
    Slot(name, PropertyType::Vector).value = {value.r, value.g, value.b, value.a};
}
void Material::SetFloat(std::string_view name, float value) { Slot(name, PropertyType::Float).value = {value, 0, 0, 0}; }
void Material::SetVector(std::string_view name, Vec4 value) { Slot(name, PropertyType::Vector).value = value; }
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Slot(name, PropertyType::Texture).texture = std::move(texture);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const Property* p = Find(name);
    if (!p || p->type != PropertyType::Vector) return fallback;
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}
float Material::GetFloat(std::string_view name, float fallback) const {
    const Property* p = Find(name);
    return p && p->type == PropertyType::Float ? p->value.x : fallback;
}
Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    const Property* p = Find(name);
    return p && p->type == PropertyType::Vector ? p->value : fallback;
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->type == PropertyType::Texture ? p->texture : nullptr;
}
// Ignores the type, and is also true for a texture entry that holds nullptr.
bool Material::HasProperty(std::string_view name) const { return Find(name) != nullptr; }

Vec2 Material::GetMainTextureOffset() const {
    Vec4 st = GetVector("_MainTex_ST", {1, 1, 0, 0});
    return {st.z, st.w};
}
void Material::SetMainTextureOffset(Vec2 offset) {
    Vec4 st = GetVector("_MainTex_ST", {1, 1, 0, 0});
    // With scale (2, 2), setting offset (0.5, 0) stores (2, 2, 0.5, 0). If the property is absent,
    // the default supplies scale 1.
    SetVector("_MainTex_ST", {st.x, st.y, offset.x, offset.y});
}
Vec2 Material::GetMainTextureScale() const {
    Vec4 st = GetVector("_MainTex_ST", {1, 1, 0, 0});
    return {st.x, st.y};
}
void Material::SetMainTextureScale(Vec2 scale) {
    Vec4 st = GetVector("_MainTex_ST", {1, 1, 0, 0});
    SetVector("_MainTex_ST", {scale.x, scale.y, st.z, st.w});
}

}  // namespace engine
