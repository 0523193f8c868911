#include "engine/render/ShaderSources.h"

#include <utility>

namespace engine {
namespace {

// Sources go without their #version line: the renderer puts it first, then the variant's
// defines (USE_TEXTURE, USE_SHADOWS).
//
// Lighting is worked out per vertex. The meshes are low-poly with flat faces and the light is
// directional, so a face's light is the same at every one of its pixels; on Mesa's software
// rasteriser this is what keeps a full-screen frame within budget. Only the shadow look-up, the
// texture and the edge darkening are per pixel. The ground ("Lit/Ground", GROUND) takes its
// gentle colour variation from its texture and has no edge band or contact shade.
//
// The look, for casual readability: faces seen at a grazing angle pick up a sky-coloured rim (so
// a building's outline stands off the sky), side faces darken towards the ground (a cheap contact
// shade), box edges darken in a thin band (so stacked fragments read one by one), and fog fades
// distant surfaces into the horizon colour.
constexpr std::string_view LIGHTING_VS = R"(
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform vec3 u_CameraPos;
uniform vec2 u_FogRange;
uniform vec3 u_FogColor;
uniform vec4 _Color;
out vec3 v_Ambient;
out vec3 v_Diffuse;
out float v_Fog;
out vec3 v_ShadowCoord;
void Light(vec3 world, vec3 normal, vec4 lightClip) {
#ifdef NO_LIGHTING
    // Shaders that ignore the light skip its per-vertex work (the software rasteriser runs
    // vertex shaders on the drawing thread, in series with everything else).
    v_Ambient = vec3(1.0);
    v_Diffuse = vec3(0.0);
    v_Fog = 0.0;
    v_ShadowCoord = vec3(0.0);
    return;
#endif
    vec3 n = normalize(normal);
    float ndl = dot(n, -u_LightDir);
    // A soft wrap: faces turned a little away from the sun still read their colour.
    v_Diffuse = u_LightColor * clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    v_Ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(u_CameraPos - world);
    float rim = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    v_Ambient += u_FogColor * (rim * rim * rim * 0.3);
#ifndef GROUND
    if (n.y < 0.5) v_Ambient *= mix(0.7, 1.0, clamp(world.y * 0.9, 0.0, 1.0));
#endif
    v_Fog = u_FogRange.y > u_FogRange.x
        ? clamp((distance(world, u_CameraPos) - u_FogRange.x) / (u_FogRange.y - u_FogRange.x), 0.0, 1.0)
        : 0.0;
    float bias = 0.0015 + 0.003 * (1.0 - clamp(ndl, 0.0, 1.0));
    v_ShadowCoord = lightClip.xyz / lightClip.w * 0.5 + 0.5 - vec3(0.0, 0.0, bias);
}
// The colour lit by the sun and the ambient light, for pixels that need no shadow look-up: one
// value to interpolate instead of the colour and the two lights (fewer per-triangle set-ups and
// per-pixel interpolants on the software rasteriser). The faces are flat, so the lights barely
// change across a face and the product interpolates as the parts did.
vec4 Shade(vec4 color) {
    vec4 albedo = vec4(_Color.rgb * color.rgb, _Color.a * color.a);
    return vec4(albedo.rgb * (v_Ambient + v_Diffuse), albedo.a);
}
// The colour an unlit fragment shader starts from. Unlit shaders (NO_LIGHTING) receive it with
// the material's _Color already applied: a constant times an interpolated colour is the
// interpolation of the products, and the multiply is then done per corner, not per pixel.
vec4 UnlitColor(vec4 color) {
#ifdef NO_LIGHTING
    return _Color * color;
#else
    return color;
#endif
}
)";

constexpr std::string_view INSTANCED_VS = R"(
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
uniform vec3 u_MeshHalf;
out vec2 v_UV;
out vec4 v_Color;
out vec4 v_Shade;
out vec3 v_Box;
flat out vec3 v_Half;
#ifdef PLANAR_SHADOW
uniform mat4 u_Flatten;
uniform vec4 u_ClipPlanes[4];
#ifdef GL_ES
out vec4 v_Clip;
#else
out float gl_ClipDistance[4];
#endif
#endif
void main() {
    mat4 model = mat4(i_Model0, i_Model1, i_Model2, i_Model3);
    vec4 world = model * vec4(a_Position, 1.0);
#ifdef PLANAR_SHADOW
    // Flattened onto the ground along the light, and cut to the ground's edges.
    world = u_Flatten * world;
#ifdef GL_ES
    v_Clip = vec4(dot(world, u_ClipPlanes[0]), dot(world, u_ClipPlanes[1]), dot(world, u_ClipPlanes[2]),
                  dot(world, u_ClipPlanes[3]));
#else
    gl_ClipDistance[0] = dot(world, u_ClipPlanes[0]);
    gl_ClipDistance[1] = dot(world, u_ClipPlanes[1]);
    gl_ClipDistance[2] = dot(world, u_ClipPlanes[2]);
    gl_ClipDistance[3] = dot(world, u_ClipPlanes[3]);
#endif
#endif
    // The cofactor matrix turns normals correctly under non-uniform scale, without an inverse.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 n = cross(c1, c2) * a_Normal.x + cross(c2, c0) * a_Normal.y + cross(c0, c1) * a_Normal.z;
    Light(world.xyz, dot(c0, cross(c1, c2)) < 0.0 ? -n : n, u_LightViewProj * world);
    // The position inside the mesh's box in world-sized units, for the edge band.
    vec3 scale = vec3(length(c0), length(c1), length(c2));
    v_Box = a_Position * scale;
    v_Half = u_MeshHalf * scale;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * i_Color;
    v_Shade = Shade(v_Color);
    v_Color = UnlitColor(v_Color);
    gl_Position = u_ViewProj * world;
}
)";

constexpr std::string_view DIRECT_VS = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_ViewProj;
uniform mat4 u_LightViewProj;
uniform vec4 _MainTex_ST;
out vec2 v_UV;
#ifdef SOFT_SPOT
flat out vec4 v_Color;  // one colour per particle: constant inputs are the rasteriser's cheapest
#else
out vec4 v_Color;
#endif
out vec4 v_Shade;
out vec3 v_Box;
flat out vec3 v_Half;
#ifdef UI_SOLID
flat out float v_Solid;  // the same at every corner of an item
#endif
void main() {
    Light(a_Position, a_Normal, u_LightViewProj * vec4(a_Position, 1.0));
    v_Box = vec3(0.0);
    v_Half = vec3(1.0e3);  // no edges: these vertices are already in world space
#ifdef UI_SOLID
    v_Solid = a_Normal.x;
#endif
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Shade = Shade(v_Color);
    v_Color = UnlitColor(v_Color);
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

// Two bands that cover the screen at the far plane (so they fill only what geometry left):
// bottom colour to horizon, horizon to top, blended by the rasteriser.
constexpr std::string_view SKY_VS = R"(
uniform vec4 u_SkyTop;
uniform vec4 u_SkyHorizon;
uniform vec4 u_SkyBottom;
uniform float u_HorizonHeight;
out vec4 v_Color;
void main() {
    int band = gl_VertexID / 6;
    int corner = gl_VertexID % 6;
    // Corners of two triangles: (0,0) (1,0) (1,1)  (0,0) (1,1) (0,1).
    float x = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    float up = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    float h0 = band == 0 ? 0.0 : u_HorizonHeight;
    float h1 = band == 0 ? u_HorizonHeight : 1.0;
    float h = mix(h0, h1, up);
    vec4 low = band == 0 ? u_SkyBottom : u_SkyHorizon;
    vec4 high = band == 0 ? u_SkyHorizon : u_SkyTop;
    v_Color = mix(low, high, up);
    gl_Position = vec4(x * 2.0 - 1.0, h * 2.0 - 1.0, 1.0, 1.0);
}
)";

constexpr std::string_view SKY_FS = R"(
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = vec4(v_Color.rgb, 1.0); }
)";

constexpr std::string_view SHADOW_FS = R"(
void main() {}
)";

constexpr std::string_view PLANAR_SHADOW_FS = R"(
uniform vec4 u_ShadowColor;
out vec4 o_Color;
#if defined(GL_ES) && defined(PLANAR_SHADOW)
// No clip distances in OpenGL ES: what falls outside the ground is dropped here.
in vec4 v_Clip;
void main() {
    if (any(lessThan(v_Clip, vec4(0.0)))) discard;
    o_Color = u_ShadowColor;
}
#else
void main() { o_Color = u_ShadowColor; }
#endif
)";

constexpr std::string_view LIT_FS = R"(
in vec2 v_UV;
in vec4 v_Color;
in vec4 v_Shade;
in vec3 v_Ambient;
in vec3 v_Diffuse;
in float v_Fog;
in vec3 v_ShadowCoord;
in vec3 v_Box;
flat in vec3 v_Half;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform sampler2D _MainTex;
uniform float u_ShadowStrength;
uniform sampler2DShadow u_ShadowMap;
uniform vec3 u_FogColor;
out vec4 o_Color;
void main() {
#ifdef USE_SHADOWS
    vec4 albedo = _Color * v_Color;
#else
    vec4 albedo = v_Shade;  // lit already: the texture and the edge band multiply the light alike
#endif
#ifdef USE_TEXTURE
    albedo *= texture(_MainTex, v_UV);
#endif
#ifndef GROUND
    // Distance to the nearest box edge: the second smallest distance to the box's faces (the
    // smallest is the face this pixel lies on).
    vec3 d = v_Half - abs(v_Box);
    float edge = d.x + d.y + d.z - min(d.x, min(d.y, d.z)) - max(d.x, max(d.y, d.z));
    albedo.rgb *= 0.68 + 0.32 * clamp(edge * 16.0, 0.0, 1.0);
#endif
#ifdef USE_SHADOWS
    float lit = 1.0;
    vec3 p = v_ShadowCoord;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0)
        lit = mix(1.0, texture(u_ShadowMap, p), u_ShadowStrength);
    vec3 color = albedo.rgb * (v_Ambient + v_Diffuse * lit) + _EmissionColor.rgb;
#else
    vec3 color = albedo.rgb + _EmissionColor.rgb;
#endif
    o_Color = vec4(mix(color, u_FogColor, v_Fog), albedo.a);
}
)";

// UI_SOLID: plain UI quads (flagged by the vertex) skip the texture, which is most of the
// cost of a large translucent panel on a software rasteriser.
constexpr std::string_view UNLIT_FS = R"(
in vec2 v_UV;
#ifdef SOFT_SPOT
flat in vec4 v_Color;
#else
in vec4 v_Color;
#endif
#ifdef UI_SOLID
flat in float v_Solid;
#endif
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() {
    o_Color = v_Color;  // _Color applied per vertex
#ifdef SOFT_SPOT
    // The untextured particle: white, opaque in the middle, fading smoothly to the quad's
    // inscribed circle. Worked out here, it costs less than a filtered texture look-up.
    float spot = clamp(1.0 - length(v_UV * 2.0 - 1.0), 0.0, 1.0);
    o_Color.a *= spot * spot * (3.0 - 2.0 * spot);
#endif
#ifdef USE_TEXTURE
#ifdef UI_SOLID
    if (v_Solid < 0.5)
#endif
    o_Color *= texture(_MainTex, v_UV);
#endif
}
)";

// Grey-out for UI graphics: _Factor1 is the brightness of the grey (5 = full), _Factor2 how much
// of the original colour shows through it.
constexpr std::string_view UI_GRAY_FS = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Factor1;
uniform float _Factor2;
out vec4 o_Color;
void main() {
    vec4 c = v_Color * texture(_MainTex, v_UV);  // _Color applied per vertex
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 grey = vec3(luma) * (_Factor1 / 5.0);
    o_Color = vec4(mix(grey, c.rgb, clamp(_Factor2, 0.0, 1.0)), c.a);
}
)";

// The guide's overlay: _Color everywhere but a clear circle around the focus. _Origin.xy is the
// focus's offset from the screen's middle in pixels, _Origin.z its size in canvas units (the
// circle's diameter); _Screen is the screen's size in pixels and its pixels per canvas unit.
constexpr std::string_view UI_GUIDE_MASK_FS = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform vec4 _Origin;
uniform vec4 _Screen;
out vec4 o_Color;
void main() {
    vec2 fromMiddle = gl_FragCoord.xy - floor(_Screen.xy * 0.5);
    float radius = _Origin.z * 0.5 * max(_Screen.z, 1.0e-4);
    float edge = max(radius * 0.08, 2.0);
    float cover = smoothstep(radius - edge, radius, length(fromMiddle - _Origin.xy));
    o_Color = vec4(_Color.rgb, v_Color.a * cover);  // v_Color has _Color's alpha
}
)";

constexpr std::pair<std::string_view, std::string_view> FRAGMENTS[] = {
    {"Lit", LIT_FS},
    {"Lit/Ground", LIT_FS},
    {"Unlit", UNLIT_FS},
    {"Particles/Alpha", UNLIT_FS},
    {"Particles/Additive", UNLIT_FS},
    {"Line", UNLIT_FS},
    {"UI/Default", UNLIT_FS},
    {"UI/Gray", UI_GRAY_FS},
    {"UI/GuideMask", UI_GUIDE_MASK_FS},
    {"Hidden/Sky", SKY_FS},
    {"Hidden/ShadowDepth", SHADOW_FS},
    {"Hidden/PlanarShadow", PLANAR_SHADOW_FS},
};

}  // namespace

std::string VertexShaderSource(VertexPath path) {
    return std::string(LIGHTING_VS) + std::string(path == VertexPath::Instanced ? INSTANCED_VS : DIRECT_VS);
}

std::string_view FragmentShaderSource(std::string_view shaderName) {
    for (auto& [name, source] : FRAGMENTS)
        if (name == shaderName) return source;
    return {};
}

std::string_view SkyVertexSource() { return SKY_VS; }

bool ShaderAlwaysSamples(std::string_view shaderName) {
    return shaderName != "Lit" && shaderName != "Lit/Ground" && shaderName != "Unlit";
}

}  // namespace engine
