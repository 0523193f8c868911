#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };
enum class CullMode : uint8_t { Back, Front, Off };

/// Render queues: opaque geometry first (front to back), then the blended queue (back to front).
constexpr int RENDER_QUEUE_OPAQUE = 2000;
constexpr int RENDER_QUEUE_TRANSPARENT = 3000;

/// A shader chosen by name and the named values it reads ("_Color", "_MainTex", "_Factor1", ...).
/// Plain data: content and the game make and copy materials without a GPU; the renderer binds
/// each value to the shader uniform of the same name, and ignores names the shader lacks.
///
/// Built-in shaders: "Lit", "Unlit", "Particles/Alpha", "Particles/Additive", "Line",
/// "UI/Default", "UI/Gray".
class Material {
public:
    explicit Material(std::string shaderName = "Lit");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& GetShader() const { return _shader; }
    /// Changes the shader and takes that shader's blend mode and queue.
    void SetShader(std::string shaderName);

    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, Vec4 value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    /// The value, or `fallback` when the material does not set it.
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    /// "_Color".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }
    /// "_MainTex"; nullptr means white.
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    /// "_MainTex_ST": texture coordinates are scaled by (x, y) then offset by (z, w).
    Vec2 GetMainTextureOffset() const;
    void SetMainTextureOffset(Vec2 offset);
    Vec2 GetMainTextureScale() const;
    void SetMainTextureScale(Vec2 scale);

    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool zWrite = true;
    bool zTest = true;
    int renderQueue = RENDER_QUEUE_OPAQUE;
    std::string name;  ///< for log lines

    /// Bumped by every change (the renderer's uniform cache reads it).
    uint32_t GetVersion() const { return _version; }

    enum class PropertyType : uint8_t { Float, Vector, Texture };
    struct Property {
        std::string name;
        PropertyType type = PropertyType::Float;
        Vec4 value{};  ///< a float is x; a colour is (r, g, b, a)
        std::shared_ptr<Texture> texture;
    };
    const std::vector<Property>& GetProperties() const { return _properties; }

private:
    Property& Slot(std::string_view name, PropertyType type);
    const Property* Find(std::string_view name) const;

    std::string _shader;
    std::vector<Property> _properties;
    uint32_t _version = 1;
};

}  // namespace engine
