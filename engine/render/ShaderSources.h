#pragma once
#include <string_view>

namespace engine {

/// How a program's vertices arrive: mesh vertices with per-instance matrices, or vertices that
/// are already in the space of the view-projection (particles, lines, UI).
enum class VertexPath : uint8_t { Instanced, Direct };

/// GLSL sources of the built-in shaders. Fragment sources are looked up by material shader name;
/// internal programs use the names "Hidden/Sky" and "Hidden/ShadowDepth".
std::string_view VertexShaderSource(VertexPath path);
/// The fragment source for a shader name, or empty when there is none of that name.
std::string_view FragmentShaderSource(std::string_view shaderName);
std::string_view SkyVertexSource();

}  // namespace engine
