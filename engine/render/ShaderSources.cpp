#include "engine/render/ShaderSources.h"

#include <utility>

namespace engine {
namespace {

// Every vertex path writes the same varyings so that any fragment shader fits any path.
constexpr std::string_view INSTANCED_VS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 i_Model0;
layout(location = 5) in vec4 i_Model1;
layout(location = 6) in vec4 i_Model2;
layout(location = 7) in vec4 i_Model3;
layout(location = 8) in vec4 i_Color;
uniform mat4 u_ViewProj;
uniform mat4 u_LightViewProj;
uniform vec4 _MainTex_ST;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_World;
out vec4 v_LightPos;
void main() {
    mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
    // The cofactor matrix turns normals correctly under non-uniform scale, without an inverse.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = cross(c1, c2) * a_Normal.x + cross(c2, c0) * a_Normal.y + cross(c0, c1) * a_Normal.z;
    v_Normal = dot(c0, cross(c1, c2)) < 0.0 ? -n : n;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * i_Color;
    v_World = world.xyz;
    v_LightPos = u_LightViewProj * world;
    gl_Position = u_ViewProj * world;
}
)";

constexpr std::string_view DIRECT_VS = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform mat4 u_LightViewProj;
uniform vec4 _MainTex_ST;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_World;
out vec4 v_LightPos;
void main() {
    v_Normal = a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_World = a_Position;
    v_LightPos = u_LightViewProj * vec4(a_Position, 1.0);
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// A triangle that covers the screen, at the far plane so that it only fills what geometry left.
constexpr std::string_view SKY_VS = R"(#version 330 core
out float v_Height;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Height = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr std::string_view SKY_FS = R"(#version 330 core
in float v_Height;
uniform vec4 u_SkyTop;
uniform vec4 u_SkyHorizon;
uniform vec4 u_SkyBottom;
uniform float u_HorizonHeight;
out vec4 o_Color;
void main() {
    float h = v_Height;
    vec4 c = h > u_HorizonHeight
        ? mix(u_SkyHorizon, u_SkyTop, smoothstep(u_HorizonHeight, 1.0, h))
        : mix(u_SkyBottom, u_SkyHorizon, smoothstep(0.0, u_HorizonHeight, h));
    o_Color = vec4(c.rgb, 1.0);
}
)";

constexpr std::string_view SHADOW_FS = R"(#version 330 core
void main() {}
)";

// Lambert light from one direction over a sky/ground ambient, with a soft wrap so faces turned
// away from the sun keep their colour, hardware-filtered shadow look-ups, and distance fog.
constexpr std::string_view LIT_FS = R"(#version 330 core
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_World;
in vec4 v_LightPos;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform float u_ShadowStrength;
uniform sampler2DShadow u_ShadowMap;
uniform vec3 u_CameraPos;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;
out vec4 o_Color;
void main() {
    vec4 albedo = _Color * v_Color * texture(_MainTex, v_UV);
    vec3 n = normalize(v_Normal);
    float ndl = dot(n, -u_LightDir);
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    float lit = 1.0;
    if (u_ShadowStrength > 0.0 && ndl > 0.0) {
        vec3 p = v_LightPos.xyz / v_LightPos.w * 0.5 + 0.5;
        if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
            float bias = 0.0015 + 0.003 * (1.0 - ndl);
            lit = mix(1.0, texture(u_ShadowMap, vec3(p.xy, p.z - bias)), u_ShadowStrength);
        }
    }
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo.rgb * (ambient + u_LightColor * diffuse * lit) + _EmissionColor.rgb;
    if (u_FogRange.y > u_FogRange.x) {
        float f = clamp((distance(v_World, u_CameraPos) - u_FogRange.x) / (u_FogRange.y - u_FogRange.x), 0.0, 1.0);
        color = mix(color, u_FogColor, f);
    }
    o_Color = vec4(color, albedo.a);
}
)";

constexpr std::string_view UNLIT_FS = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = _Color * v_Color * texture(_MainTex, v_UV);
}
)";

// Grey-out for UI graphics: _Factor1 is the brightness of the grey (5 = full), _Factor2 how much
// of the original colour shows through it.
constexpr std::string_view UI_GRAY_FS = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Factor1;
uniform float _Factor2;
out vec4 o_Color;
void main() {
    vec4 c = _Color * v_Color * texture(_MainTex, v_UV);
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = vec3(luma) * (_Factor1 / 5.0);
    o_Color = vec4(mix(grey, c.rgb, clamp(_Factor2, 0.0, 1.0)), c.a);
}
)";

constexpr std::pair<std::string_view, std::string_view> FRAGMENTS[] = {
    {"Lit", LIT_FS},
    {"Unlit", UNLIT_FS},
    {"Particles/Alpha", UNLIT_FS},
    {"Particles/Additive", UNLIT_FS},
    {"Line", UNLIT_FS},
    {"UI/Default", UNLIT_FS},
    {"UI/Gray", UI_GRAY_FS},
    {"Hidden/Sky", SKY_FS},
    {"Hidden/ShadowDepth", SHADOW_FS},
};

}  // namespace

std::string_view VertexShaderSource(VertexPath path) { return path == VertexPath::Instanced ? INSTANCED_VS : DIRECT_VS; }

std::string_view FragmentShaderSource(std::string_view shaderName) {
    for (auto& [name, source] : FRAGMENTS)
        if (name == shaderName) return source;
    return {};
}

std::string_view SkyVertexSource() { return SKY_VS; }

}  // namespace engine
