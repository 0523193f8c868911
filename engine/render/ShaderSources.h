#pragma once
#include <string>
#include <string_view>

namespace engine {

/// How a program's vertices arrive: mesh vertices with per-instance matrices, or vertices that
/// are already in the space of the view-projection (particles, lines, UI).
enum class VertexPath : uint8_t { Instanced, Direct };

/// Variants of one shader, as #defines put before its source.
enum ShaderVariant : uint32_t {
    VARIANT_TEXTURE = 1u << 0,  ///< USE_TEXTURE: sample _MainTex
    VARIANT_SHADOWS = 1u << 1,  ///< USE_SHADOWS: look up the shadow map
    VARIANT_PLANAR = 1u << 2,   ///< PLANAR_SHADOW: flatten instances onto the ground
    VARIANT_UNLIT = 1u << 3,    ///< NO_LIGHTING: the fragment shader reads no light
    VARIANT_UI = 1u << 4,       ///< UI_SOLID: vertices flagged solid (normal.x = 1) skip the texture
    VARIANT_GROUND = 1u << 5,   ///< GROUND: "Lit/Ground", no edge band or contact shade
    VARIANT_SPOT = 1u << 6,     ///< SOFT_SPOT: a round soft spot worked out from the UV, in place of a texture
};

/// GLSL sources of the built-in shaders, without their #version line. Fragment sources are
/// looked up by material shader name; internal programs use the names starting "Hidden/".
std::string VertexShaderSource(VertexPath path);
/// The fragment source for a shader name, or empty when there is none of that name.
std::string_view FragmentShaderSource(std::string_view shaderName);
std::string_view SkyVertexSource();
/// Shaders that always read their texture (sprites, glyphs), textured or not; untextured
/// particles draw a soft spot of their own (VARIANT_SPOT).
bool ShaderAlwaysSamples(std::string_view shaderName);

}  // namespace engine
