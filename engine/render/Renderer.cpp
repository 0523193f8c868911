/*
 * Draws a frame with OpenGL: instanced meshes, shadows, sky and loose geometry for a camera, then
 * the UI on top. Init needs a current context and comes before drawing; a frame then runs
 * BeginFrame, RenderCamera for a camera, RenderUI and EndFrame. RenderCamera sorts the mesh items
 * into _order, uploads one instance per entry, and the passes after it draw ranges of _order as
 * instanced runs. Programs are built on demand and cached by vertex path, variant bits and shader
 * name. View and light values sit in members, and g_cameraStamp tells each program when its copies
 * of them are out of date.
 */
#include "engine/render/Renderer.h"

#include "engine/platform/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace engine {

namespace {

// The pixel count's query. OpenGL ES has no sample count (its occlusion query says only whether
// any sample passed), so the browser's frames are not counted.
#ifdef SIEGEWORKS_GLES
constexpr bool PIXEL_QUERIES = false;
// BeginFrame starts no query while PIXEL_QUERIES is false, so this value only lets the shared
// calls compile.
constexpr GLenum SAMPLES_QUERY = GL_ANY_SAMPLES_PASSED;
#else
constexpr bool PIXEL_QUERIES = true;
constexpr GLenum SAMPLES_QUERY = GL_SAMPLES_PASSED;
#endif

// This unit belongs to the shadow map. A material's extra textures take units 1 to 6, so a
// material change does not displace the map, and RenderShadows binds it once per camera.
constexpr GLint SHADOW_UNIT = 7;
constexpr int FIRST_EXTRA_TEXTURE_UNIT = 1;

// Returns the shader name, which the caller must delete, or 0 with the driver's message in log.
// The source is passed with its length, so the view needs no terminating zero. A message longer
// than the buffer arrives cut short.
GLuint Compile(GLenum stage, std::string_view source, std::string& log) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The colon ends the variant's digits, so a shader name starting with a digit cannot run into
// them. An instanced "Lit" with variant 0 gives "I0:Lit", and the same shader drawn directly gives
// "D0:Lit".
std::string ProgramKey(VertexPath path, std::string_view shaderName, uint32_t variant) {
    return std::string(path == VertexPath::Instanced ? "I" : "D") + std::to_string(variant) + ":" + std::string(shaderName);
}

bool HasMainTexture(const Material& m) { return m.GetMainTexture() != nullptr; }

// The queue decides this, not the material's blend mode: from halfway between the two queue
// constants upwards a material is sorted back to front and casts no shadow. An additive material
// with a low queue is therefore still grouped with the opaque ones.
bool IsBlended(const Material& m) { return m.renderQueue >= (RENDER_QUEUE_OPAQUE + RENDER_QUEUE_TRANSPARENT) / 2; }

}  // namespace

// A linked program with its uniform locations. A location of -1 means the linker found no such
// active uniform, and the setters test for that. frameStamp starts at 0 while g_cameraStamp starts
// at 1, so a new program takes its frame uniforms at its first use.
struct Renderer::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint viewProj = -1, lightViewProj = -1, lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
    GLint shadowStrength = -1, cameraPos = -1, fogColor = -1, fogRange = -1;
    GLint color = -1, mainTexST = -1, emission = -1, factor1 = -1, factor2 = -1;
    GLint skyTop = -1, skyHorizon = -1, skyBottom = -1, horizonHeight = -1, meshHalf = -1;
    uint32_t frameStamp = 0;

    // Misses are cached as -1 too, so a property the shader lacks costs a map lookup on later
    // draws and not another question to the driver.
    GLint Location(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint loc = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, loc);
        return loc;
    }
};

// Must go up whenever _viewProj, _lightViewProj, _cameraPos or _light changes. Otherwise
// SetFrameUniforms takes a program's old values for current ones and the draw uses the previous
// view.
static uint32_t g_cameraStamp = 1;

Renderer::Renderer() { gpu::SetContextAlive(true); }

Renderer::~Renderer() {
    // A renderer made before its window, whose window then failed, has no context to free into.
    if (!_initRan) {
        gpu::SetContextAlive(false);
        return;
    }
    gpu::FlushDeletes();
    for (auto& [name, program] : _programs) glDeleteProgram(program->id);
    GLuint buffers[] = {_instanceBuffer, _dynamicVbo, _dynamicIbo, _uiVbo, _uiIbo};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {_dynamicVao, _uiVao, _emptyVao};
    glDeleteVertexArrays(3, arrays);
    if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
    if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
    if (_pixelQuery) glDeleteQueries(1, &_pixelQuery);
    gpu::SetContextAlive(false);
}

// The UI program is built before the buffers are made, so a false return leaves none of them
// behind. _initRan is set first because even a failed Init has used the context, and the
// destructor goes by that flag.
bool Renderer::Init(std::string& error) {
    _initRan = true;
    // The UI's shader alone proves the driver here: the first frame of a start is the loading
    // screen, drawn with nothing else. The world's shaders are built at the world's first draw.
    if (!GetProgram(VertexPath::Direct, "UI/Default", VARIANT_TEXTURE | VARIANT_UNLIT | VARIANT_UI)) {
        error = "the built-in shader UI/Default does not compile on this driver";
        return false;
    }
    GLuint buffers[5];
    glGenBuffers(5, buffers);
    _instanceBuffer = buffers[0];
    _dynamicVbo = buffers[1];
    _dynamicIbo = buffers[2];
    _uiVbo = buffers[3];
    _uiIbo = buffers[4];
    GLuint arrays[3];
    glGenVertexArrays(3, arrays);
    _dynamicVao = arrays[0];
    _uiVao = arrays[1];
    // The sky is drawn without vertex attributes, yet a core profile refuses a draw with no vertex
    // array bound, hence this empty one.
    _emptyVao = arrays[2];
    // A vertex array remembers its element buffer, but it takes the vertex buffer only through the
    // attribute pointers. The vertex buffer must therefore be bound before SetVertexLayout. Later
    // uploads rely on this: binding the array again brings back its index buffer.
    for (auto [vao, vbo, ibo] : {std::tuple{_dynamicVao, _dynamicVbo, _dynamicIbo}, std::tuple{_uiVao, _uiVbo, _uiIbo}}) {
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        SetVertexLayout();
    }
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    return true;
}

// Builds at the first call and remembers the outcome, failure included, so a driver that refuses
// the shaders is not asked again at each camera. RenderCamera draws nothing when this returns
// false.
bool Renderer::PrepareWorldShaders() {
    if (_worldShaders != WorldShaders::Unbuilt) return _worldShaders == WorldShaders::Built;
    bool built = true;
    // The GetProgram call stands to the left of "&& built", so it runs even after an earlier
    // failure, and one start reports each broken shader.
    for (const char* name : {"Lit", "Unlit"})
        built = GetProgram(VertexPath::Instanced, name, std::string_view(name) == "Lit" ? 0u : static_cast<uint32_t>(VARIANT_UNLIT)) && built;
    built = GetProgram(VertexPath::Direct, "Particles/Alpha", VARIANT_SPOT | VARIANT_UNLIT) && built;
    // These go straight to Build because GetProgram treats names under "Hidden/" as unknown. Build
    // still files them in _programs, which owns them; the members are plain pointers into it.
    _shadowProgram = Build(VertexPath::Instanced, "Hidden/ShadowDepth", VertexShaderSource(VertexPath::Instanced),
                           FragmentShaderSource("Hidden/ShadowDepth"), VARIANT_UNLIT);
    _skyProgram = Build(VertexPath::Direct, "Hidden/Sky", SkyVertexSource(), FragmentShaderSource("Hidden/Sky"), 0);
    _planarProgram = Build(VertexPath::Instanced, "Hidden/PlanarShadow", VertexShaderSource(VertexPath::Instanced),
                           FragmentShaderSource("Hidden/PlanarShadow"), VARIANT_PLANAR | VARIANT_UNLIT);
    built = built && _shadowProgram && _skyProgram && _planarProgram;
    // A driver that refuses them draws the UI alone; each failing shader has logged its line.
    if (!built) EngineLog::Error("[Renderer] the built-in world shaders do not compile on this driver; the world is not drawn");
    _worldShaders = built ? WorldShaders::Built : WorldShaders::Failed;
    return built;
}

// Compiles and links one variant and returns null, with the reason logged, when any stage fails.
// On success _programs owns the Program and the raw pointer is returned; it stays valid as the map
// grows, because each Program has its own heap allocation.
Renderer::Program* Renderer::Build(VertexPath path, std::string_view shaderName, std::string_view vs,
                                   std::string_view fs, uint32_t variant) {
#ifdef SIEGEWORKS_GLES
    // WebGL2's shading language: the same sources, with the precisions it has no default for.
    std::string header = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
    std::string header = "#version 330 core\n";
#endif
    // Each variant bit becomes a define between the version line and the source, so a shader
    // source must not carry a version line of its own. VARIANT_TEXTURE | VARIANT_UNLIT, for
    // instance, puts USE_TEXTURE and NO_LIGHTING in front of both stages.
    if (variant & VARIANT_TEXTURE) header += "#define USE_TEXTURE 1\n";
    if (variant & VARIANT_SHADOWS) header += "#define USE_SHADOWS 1\n";
    if (variant & VARIANT_PLANAR) header += "#define PLANAR_SHADOW 1\n";
    if (variant & VARIANT_UNLIT) header += "#define NO_LIGHTING 1\n";
    if (variant & VARIANT_UI) header += "#define UI_SOLID 1\n";
    if (variant & VARIANT_GROUND) header += "#define GROUND 1\n";
    if (variant & VARIANT_SPOT) header += "#define SOFT_SPOT 1\n";
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, header + std::string(vs), log);
    // The fragment stage is not tried after a vertex failure, so log still holds the vertex
    // stage's message when it is printed below.
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, header + std::string(fs), log) : 0;
    std::string key = ProgramKey(path, shaderName, variant);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        EngineLog::Error("[Renderer] shader " + std::string(shaderName) + ": " + log);
        return nullptr;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, v);
    glAttachShader(id, f);
    glLinkProgram(id);
    // An attached shader is only marked here and goes away with the program, so neither the
    // success path nor the failed link has to delete it later.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048];
        glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
        EngineLog::Error("[Renderer] shader " + std::string(shaderName) + ": " + buffer);
        glDeleteProgram(id);
        return nullptr;
    }
    auto program = std::make_unique<Program>();
    program->id = id;
    Program& p = *program;
    p.viewProj = p.Location("u_ViewProj");
    p.lightViewProj = p.Location("u_LightViewProj");
    p.lightDir = p.Location("u_LightDir");
    p.lightColor = p.Location("u_LightColor");
    p.ambientSky = p.Location("u_AmbientSky");
    p.ambientGround = p.Location("u_AmbientGround");
    p.shadowStrength = p.Location("u_ShadowStrength");
    p.cameraPos = p.Location("u_CameraPos");
    p.fogColor = p.Location("u_FogColor");
    p.fogRange = p.Location("u_FogRange");
    p.color = p.Location("_Color");
    p.mainTexST = p.Location("_MainTex_ST");
    p.emission = p.Location("_EmissionColor");
    p.factor1 = p.Location("_Factor1");
    p.factor2 = p.Location("_Factor2");
    p.skyTop = p.Location("u_SkyTop");
    p.skyHorizon = p.Location("u_SkyHorizon");
    p.skyBottom = p.Location("u_SkyBottom");
    p.horizonHeight = p.Location("u_HorizonHeight");
    p.meshHalf = p.Location("u_MeshHalf");
    // glUniform writes to the program in use, so it has to be bound first. Sampler units are
    // stored in the program and do not change: _MainTex reads unit 0 and u_ShadowMap reads
    // SHADOW_UNIT for as long as the program lives.
    glUseProgram(id);
    if (GLint loc = p.Location("_MainTex"); loc >= 0) glUniform1i(loc, 0);
    if (GLint loc = p.Location("u_ShadowMap"); loc >= 0) glUniform1i(loc, SHADOW_UNIT);
    Program* raw = program.get();
    _programs[key] = std::move(program);
    return raw;
}

// Finds or builds the program for a shader and variant; null means the build failed. A null entry
// in the cache marks an unknown name and leads to "Unlit", keeping only the texture bit: TEXTURE |
// SHADOWS | GROUND turns into TEXTURE | UNLIT. "Unlit" itself must have a source, since the
// fallback calls this method again with that name.
Renderer::Program* Renderer::GetProgram(VertexPath path, std::string_view shaderName, uint32_t variant) {
    std::string key = ProgramKey(path, shaderName, variant);
    if (auto it = _programs.find(key); it != _programs.end())
        return it->second ? it->second.get() : GetProgram(path, "Unlit", (variant & VARIANT_TEXTURE) | VARIANT_UNLIT);
    std::string_view fs = FragmentShaderSource(shaderName);
    if (fs.empty() || shaderName.starts_with("Hidden/")) {
        // An unknown shader name draws unlit rather than not at all; said once per name.
        if (std::find(_warned.begin(), _warned.end(), key) == _warned.end()) {
            _warned.push_back(key);
            EngineLog::Warning("[Renderer] unknown shader '" + std::string(shaderName) + "', drawing it unlit");
        }
        _programs.emplace(key, nullptr);  // remember the miss
        return GetProgram(path, "Unlit", (variant & VARIANT_TEXTURE) | VARIANT_UNLIT);
    }
    return Build(path, shaderName, VertexShaderSource(path), fs, variant);
}

// Derives the variant from the shader name, the main texture and _shadowsReady, so a lit
// material's answer changes once RenderShadows has run for this camera. "Particles/Alpha" without
// a texture gives SPOT | UNLIT, the variant PrepareWorldShaders built. "Lit" with a texture and a
// ready map gives TEXTURE | SHADOWS.
uint32_t Renderer::VariantFor(const Material& material) const {
    uint32_t variant = 0;
    if (material.GetShader().starts_with("Particles/") && !HasMainTexture(material))
        variant |= VARIANT_SPOT;  // the default particle look, without its texture
    else if (ShaderAlwaysSamples(material.GetShader()) || HasMainTexture(material))
        variant |= VARIANT_TEXTURE;
    bool ground = material.GetShader() == "Lit/Ground";
    bool lit = material.GetShader() == "Lit" || ground;
    if (_shadowsReady && lit) variant |= VARIANT_SHADOWS;
    if (!lit) variant |= VARIANT_UNLIT;
    if (ground) variant |= VARIANT_GROUND;
    return variant;
}

// Sets where the game area lies inside the framebuffer; its size comes from BeginFrame. Call it
// before BeginFrame, which uses the origin for the viewport and _bars to decide whether to paint
// the borders.
void Renderer::SetPlacement(const GameArea& area, int framebufferWidth, int framebufferHeight) {
    _originX = area.x;
    _originY = area.y;
    _framebufferWidth = framebufferWidth;
    _framebufferHeight = framebufferHeight;
    _bars = area.LeavesBars(framebufferWidth, framebufferHeight);
}

// Gives a camera viewport that covers the whole framebuffer, bars included. RenderCamera adds the
// origin to each viewport, so it is subtracted here: with _originX at 100 this returns -100 and
// the draw starts at 0. Without a placement the size falls back to the game area's.
void Renderer::WindowViewport(int viewport[4]) const {
    viewport[0] = -_originX;
    viewport[1] = -_originY;
    viewport[2] = _framebufferWidth > 0 ? _framebufferWidth : _width;
    viewport[3] = _framebufferHeight > 0 ? _framebufferHeight : _height;
}

void Renderer::BeginFrame(int width, int height) {
    gpu::FlushDeletes();
    // Picks up one error flag left by earlier calls. The static flag limits the warning to one for
    // the whole process, so a lasting error does not flood the log.
    if (GLenum err = glGetError(); err != GL_NO_ERROR) {
        static bool said = false;
        if (!said) EngineLog::Warning("[Renderer] GL error " + std::to_string(err) + " in the last frame");
        said = true;
    }
    // At least one pixel each way, so a minimised window with size 0 does not give RenderUI's
    // projection an empty range to divide by.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _stats = {};
    if (_counting) {  // the last frame was not ended
        glEndQuery(SAMPLES_QUERY);
        _counting = false;
    }
    // Pixels are counted from here to EndFrame, across the shadow, camera and UI passes. The query
    // object is made the first time counting is wanted.
    if (countPixels && PIXEL_QUERIES) {
        if (!_pixelQuery) glGenQueries(1, &_pixelQuery);
        glBeginQuery(SAMPLES_QUERY, _pixelQuery);
        _counting = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_bars) {
        // glClear ignores the viewport but obeys the scissor and the colour mask, so both are
        // opened for the colour to reach the bars on every side.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(barColor.r, barColor.g, barColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(_originX, _originY, _width, _height);
}

// Fills in the view and light uniforms once per stamp, so a second run with the same program costs
// one comparison. The program must already be in use, because glUniform writes to the current one.
void Renderer::SetFrameUniforms(Program& p) {
    if (p.frameStamp == g_cameraStamp) return;
    p.frameStamp = g_cameraStamp;
    if (p.viewProj >= 0) glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, _viewProj.m);
    if (p.lightViewProj >= 0) glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, _lightViewProj.m);
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, _cameraPos.x, _cameraPos.y, _cameraPos.z);
    // The UI has no light: it gets its matrices and camera position, and the lighting uniforms
    // keep what they held.
    if (!_light) return;
    const LightSetup& l = *_light;
    Vec3 dir = l.direction.Normalized();
    // Without a directional light its colour goes up as black, which leaves the ambient terms to
    // light the scene.
    float k = l.hasLight ? l.intensity : 0.0f;
    if (p.lightDir >= 0) glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    if (p.lightColor >= 0) glUniform3f(p.lightColor, l.color.r * k, l.color.g * k, l.color.b * k);
    float a = l.ambientIntensity;
    if (p.ambientSky >= 0) glUniform3f(p.ambientSky, l.ambientSky.r * a, l.ambientSky.g * a, l.ambientSky.b * a);
    if (p.ambientGround >= 0)
        glUniform3f(p.ambientGround, l.ambientGround.r * a, l.ambientGround.g * a, l.ambientGround.b * a);
    if (p.shadowStrength >= 0) glUniform1f(p.shadowStrength, _shadowsReady ? l.shadowStrength : 0.0f);
    if (p.fogColor >= 0) glUniform3f(p.fogColor, l.fogColor.r, l.fogColor.g, l.fogColor.b);
    if (p.fogRange >= 0) glUniform2f(p.fogRange, l.fogStart, l.fogEnd);
}

// Uniform values stay in a program between draws, so the usual ones are first put back to
// defaults. Without that, a material that sets no _Color would take the colour of the last
// material drawn with the same program. The material's own properties then overwrite the defaults.
void Renderer::ApplyMaterial(Program& p, const Material& material) {
    if (p.color >= 0) glUniform4f(p.color, 1, 1, 1, 1);
    if (p.mainTexST >= 0) glUniform4f(p.mainTexST, 1, 1, 0, 0);
    if (p.emission >= 0) glUniform4f(p.emission, 0, 0, 0, 0);
    if (p.factor1 >= 0) glUniform1f(p.factor1, 5);
    if (p.factor2 >= 0) glUniform1f(p.factor2, 0);
    bool mainBound = false;
    int unit = FIRST_EXTRA_TEXTURE_UNIT;
    for (const Material::Property& prop : material.GetProperties()) {
        GLint loc = p.Location(prop.name);
        if (loc < 0) continue;
        switch (prop.type) {
            case Material::PropertyType::Float: glUniform1f(loc, prop.value.x); break;
            case Material::PropertyType::Vector:
                glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w);
                break;
            case Material::PropertyType::Texture: {
                Texture* t = prop.texture ? prop.texture.get() : Texture::White().get();
                if (prop.name == "_MainTex") {
                    glActiveTexture(GL_TEXTURE0);
                    t->Bind();
                    mainBound = true;
                } else if (unit < SHADOW_UNIT) {
                    glActiveTexture(GL_TEXTURE0 + unit);
                    t->Bind();
                    glUniform1i(loc, unit++);
                }
                break;
            }
        }
    }
    // Unit 0 still holds the texture of the last draw, so a material without a main texture must
    // replace it with plain white.
    if (!mainBound) {
        glActiveTexture(GL_TEXTURE0);
        Texture::White()->Bind();
    }
    glActiveTexture(GL_TEXTURE0);
}

// Sets blending, depth and culling in full for each draw, so nothing is inherited from the draw or
// pass before. Polygon offset, stencil and clip planes are not covered, and a pass that enables
// those has to disable them itself.
void Renderer::ApplyState(const Material& material) {
    switch (material.blend) {
        case BlendMode::Opaque: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    if (material.zTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        // With the depth test off OpenGL writes no depth either, so zWrite has no effect on such a
        // material.
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(material.zWrite ? GL_TRUE : GL_FALSE);
    switch (material.cull) {
        case CullMode::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
        case CullMode::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
        case CullMode::Off: glDisable(GL_CULL_FACE); break;
    }
}

// Lays the instances out in the sequence of _order, so that a range of _order is the same range of
// buffer slots: with _order {2, 0, 1}, item 2 sits in slot 0. Call it after the last reordering
// and before the first draw, or the runs pick up other items' matrices and colours.
void Renderer::UploadInstances(const DrawList& list) {
    const auto& meshes = list.Meshes();
    _instances.resize(meshes.size());
    _instanceOf.resize(meshes.size());
    for (size_t slot = 0; slot < _order.size(); ++slot) {
        const DrawList::MeshItem& item = meshes[_order[slot]];
        std::memcpy(_instances[slot].model, item.model.m, sizeof(item.model.m));
        _instances[slot].color = item.color;
        _instanceOf[_order[slot]] = static_cast<uint32_t>(slot);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);
}

// Points attributes 4 to 7 at the four matrix columns and 8 at the colour, starting from the run's
// first slot. Moving the pointers stands in for a base instance, which neither OpenGL 3.3 nor ES
// 3.0 offers. It is repeated for each run because the mesh's vertex array keeps the previous
// offsets.
void Renderer::BindInstances(Mesh& mesh, size_t firstSlot) {
    // The instance attributes live in the mesh's vertex array: point them at this run's slots.
    mesh.BindForDraw();
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    auto base = static_cast<uintptr_t>(firstSlot * sizeof(Instance));
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(4 + i);
        // A column is four floats, 16 bytes, so column 2 of slot 10 starts at 10 *
        // sizeof(Instance) + 32. This needs the matrix to be the first member of Instance.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + i * 16));
        glVertexAttribDivisor(4 + i, 1);
    }
    glEnableVertexAttribArray(8);
    // The colour's four bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(8, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    // A divisor of 1 steps the attribute once per instance; at 0 it would step per vertex and read
    // across other instances' data.
    glVertexAttribDivisor(8, 1);
}

// Draws the entries [begin, end) of _order as one instanced call. The first entry speaks for all
// of them, so the caller must group entries that share a mesh, and outside the shadow pass a
// material. In the shadow pass RenderShadows has already set the state, so no material is applied.
void Renderer::DrawMeshRun(const DrawList& list, size_t begin, size_t end, bool shadowPass) {
    const DrawList::MeshItem& first = list.Meshes()[_order[begin]];
    Program* program = shadowPass ? _shadowProgram
                                  : GetProgram(VertexPath::Instanced, first.material->GetShader(), VariantFor(*first.material));
    if (!program) return;
    glUseProgram(program->id);
    SetFrameUniforms(*program);
    if (!shadowPass) {
        ApplyMaterial(*program, *first.material);
        ApplyState(*first.material);
        if (program->meshHalf >= 0) {
            // Half the mesh's size in its own space, before the instance's matrix scales it.
            Vec3 half = (first.mesh->GetBoundsMax() - first.mesh->GetBoundsMin()) * 0.5f;
            glUniform3f(program->meshHalf, half.x, half.y, half.z);
        }
    }
    BindInstances(*first.mesh, begin);
    auto count = static_cast<GLsizei>(end - begin);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(first.mesh->GetIndexCount()), GL_UNSIGNED_INT, nullptr,
                            count);
    if (shadowPass) {
        ++_stats.shadowDrawCalls;
    } else {
        ++_stats.drawCalls;
        _stats.instances += count;
        // Five instances of a mesh with 36 indices add 5 * 12 = 60 triangles. The shadow pass adds
        // only to its own call count.
        _stats.triangles += count * static_cast<int>(first.mesh->GetIndexCount() / 3);
    }
}

// Renders the casters' depth as seen from the light and leaves the map on SHADOW_UNIT. It needs
// _order sorted and the instances uploaded. The early returns leave _shadowsReady false, and the
// camera then draws its lit materials without the shadow variant.
void Renderer::RenderShadows(const DrawList& list, const LightSetup& light) {
    // Fit the light's box around every shadow caster: the battle scene is small, so one map
    // covers it at a useful resolution without cascades.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    for (uint32_t index : _order) {
        const DrawList::MeshItem& item = list.Meshes()[index];
        if (!item.castShadows || IsBlended(*item.material)) continue;
        Vec3 bmin = item.mesh->GetBoundsMin(), bmax = item.mesh->GetBoundsMax();
        // The bits of c choose the corner: c = 5, binary 101, takes the largest x, smallest y and
        // largest z. All eight are transformed because under a rotation any of them may become an
        // extreme.
        for (int c = 0; c < 8; ++c) {
            Vec3 corner{c & 1 ? bmax.x : bmin.x, c & 2 ? bmax.y : bmin.y, c & 4 ? bmax.z : bmin.z};
            Vec3 w = item.model.MultiplyPoint3x4(corner);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        any = true;
    }
    if (!any) return;

    Vec3 dir = light.direction.Normalized();
    Vec3 center = (lo + hi) * 0.5f;
    // Half the diagonal of the box, kept above zero so that the eye and the centre stay apart. A
    // box of 6 by 2 by 3 has a diagonal of 7, so the radius is 3.5 and the eye stands 7 back, with
    // the box entirely in front of it.
    float radius = std::max((hi - lo).Length() * 0.5f, 0.01f);
    // A light shining almost straight down or up runs parallel to the usual up vector, and LookAt
    // could not build its axes from that pair.
    Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    Mat4 lightView = Mat4::LookAt(center - dir * (radius * 2), center, up);
    Vec3 vlo{1e30f, 1e30f, 1e30f}, vhi{-1e30f, -1e30f, -1e30f};
    // Measures the world box again along the light's axes, which fits the projection more closely
    // than the enclosing sphere and wastes less of the map.
    for (int c = 0; c < 8; ++c) {
        Vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        Vec3 v = lightView.MultiplyPoint3x4(corner);
        vlo = {std::min(vlo.x, v.x), std::min(vlo.y, v.y), std::min(vlo.z, v.z)};
        vhi = {std::max(vhi.x, v.x), std::max(vhi.y, v.y), std::max(vhi.z, v.z)};
    }
    // The constant part keeps the box from having zero depth or width when the casters are flat. A
    // radius of 3.5 gives 0.07 + 0.05 = 0.12.
    float margin = radius * 0.02f + 0.05f;
    // The view looks along negative z, so the nearest point has the largest z. With z from -10 to
    // -4 and a margin of 0.12, the near plane is at 3.88 and the far plane at 10.12.
    Mat4 lightProj = Mat4::Ortho(vlo.x - margin, vhi.x + margin, vlo.y - margin, vhi.y + margin, -vhi.z - margin,
                                 -vlo.z + margin);
    _lightViewProj = lightProj * lightView;

    // The texture's storage is made again only when shadowMapSize changes. The framebuffer and
    // texture names are created once and reused.
    if (!_shadowFbo || _shadowTextureSize != shadowMapSize) {
        if (!_shadowFbo) glGenFramebuffers(1, &_shadowFbo);
        if (!_shadowTexture) glGenTextures(1, &_shadowTexture);
        _shadowTextureSize = shadowMapSize;
        glBindTexture(GL_TEXTURE_2D, _shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The sampler returns the result of the depth comparison instead of the stored depth,
        // which is what a sampler2DShadow needs.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
#ifdef SIEGEWORKS_GLES
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour);
#else
        glDrawBuffer(GL_NONE);
#endif
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            EngineLog::Warning("[Renderer] shadow map framebuffer incomplete; drawing without shadows");
            // RenderCamera asks for a map only while the size is above zero, so this stops the
            // attempt for later cameras and frames as well.
            shadowMapSize = 0;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
    glViewport(0, 0, _shadowTextureSize, _shadowTextureSize);
    // An active scissor would limit both the clear and the casters, and glClear leaves depth alone
    // while the depth mask is off, so both are set before it.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // Only the faces turned away from the light: half the rasterising, and the surfaces that
    // receive light never compare against their own depth (no acne). Open meshes (planes,
    // quads) cast from their back only.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);

    // The shadow pass has its own view: frame uniforms are set against the light's matrix.
    Mat4 cameraViewProj = _viewProj;
    _viewProj = _lightViewProj;
    ++g_cameraStamp;
    const auto& meshes = list.Meshes();
    size_t i = 0;
    while (i < _order.size()) {
        const DrawList::MeshItem& item = meshes[_order[i]];
        size_t j = i + 1;
        // Materials do not split a run here, because the depth pass reads nothing from them:
        // neighbouring casters that share a mesh go out in one draw even in different materials.
        while (j < _order.size() && meshes[_order[j]].mesh == item.mesh &&
               meshes[_order[j]].castShadows == item.castShadows &&
               IsBlended(*meshes[_order[j]].material) == IsBlended(*item.material))
            ++j;
        if (item.castShadows && !IsBlended(*item.material)) DrawMeshRun(list, i, j, true);
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    _viewProj = cameraViewProj;
    ++g_cameraStamp;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Build pointed u_ShadowMap at this unit. Unit 0 is made active again because later texture
    // binds expect it.
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, _shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    _shadowsReady = true;
}

// Drawn after the opaque meshes so that the depth test can drop the sky they hide, and without
// depth writes so that blended items still pass in front of it. There is no vertex buffer: the
// shader makes the 12 vertices itself, and apart from the gradient nothing of the camera is passed
// in.
void Renderer::DrawSky(const CameraSetup& camera) {
    Program& p = *_skyProgram;
    glUseProgram(p.id);
    const SkyGradient& s = camera.sky;
    glUniform4f(p.skyTop, s.top.r, s.top.g, s.top.b, 1);
    glUniform4f(p.skyHorizon, s.horizon.r, s.horizon.g, s.horizon.b, 1);
    glUniform4f(p.skyBottom, s.bottom.r, s.bottom.g, s.bottom.b, 1);
    // Keeps the horizon off both ends, so that neither part of the gradient shrinks to nothing: 0
    // becomes 0.01.
    glUniform1f(p.horizonHeight, Clamp(s.horizonHeight, 0.01f, 0.99f));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 12);
    ++_stats.drawCalls;
}

// Draws a range of the index buffer that RenderCamera has just uploaded to _dynamicVao. OpenGL
// wants the start in bytes, so firstIndex 300 becomes offset 1200.
void Renderer::DrawGeometry(const Material& material, uint32_t firstIndex, uint32_t indexCount) {
    Program* program = GetProgram(VertexPath::Direct, material.GetShader(), VariantFor(material));
    if (!program) return;
    glUseProgram(program->id);
    SetFrameUniforms(*program);
    ApplyMaterial(*program, material);
    ApplyState(material);
    glBindVertexArray(_dynamicVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += static_cast<int>(indexCount / 3);
}

// Expects _order as RenderCamera sorted it, with opaque entries first and equal ones side by side.
// Whole runs move and the entries within them keep their places, so the instancing survives.
// Queues still come before distance.
void Renderer::OrderOpaqueRuns(const DrawList& list, const std::vector<float>& depth) {
    // Runs of one material and mesh go nearest first, judged by the far side of their nearest
    // instance: a ground that reaches behind everything is drawn after what stands on it.
    const auto& meshes = list.Meshes();
    struct Run {
        size_t begin, end;
        int queue;
        float key;
    };
    std::vector<Run> runs;
    size_t i = 0;
    while (i < _order.size() && !IsBlended(*meshes[_order[i]].material)) {
        const DrawList::MeshItem& first = meshes[_order[i]];
        Run run{i, i, first.material->renderQueue, 1e30f};
        while (i < _order.size() && SameRun(list, _order[i], _order[run.begin])) {
            const DrawList::MeshItem& item = meshes[_order[i]];
            Vec3 extent = (item.mesh->GetBoundsMax() - item.mesh->GetBoundsMin()) * 0.5f;
            const float* m = item.model.m;
            // The longest column of the matrix is its largest axis scale, found from squared
            // lengths so that one root is enough.
            float scale = std::sqrt(std::max({m[0] * m[0] + m[1] * m[1] + m[2] * m[2], m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
                                              m[8] * m[8] + m[9] * m[9] + m[10] * m[10]}));
            // Depth plus the scaled half diagonal is about how far the item reaches. At depth 10,
            // a prop with half diagonal 1 and scale 2 gets 12, while a ground with half diagonal
            // 50 and scale 1 gets 60 and is drawn later.
            run.key = std::min(run.key, depth[_order[i]] + extent.Length() * scale);
            ++i;
        }
        run.end = i;
        runs.push_back(run);
    }
    if (runs.size() < 2) return;
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.key < b.key;
    });
    std::vector<uint32_t> reordered;
    reordered.reserve(_order.size());
    for (const Run& r : runs) reordered.insert(reordered.end(), _order.begin() + static_cast<long>(r.begin), _order.begin() + static_cast<long>(r.end));
    // The blended entries from i onwards keep their back-to-front order at the end.
    reordered.insert(reordered.end(), _order.begin() + static_cast<long>(i), _order.end());
    _order.swap(reordered);
}

// Takes item indices, not positions in _order, and compares addresses, so two materials with equal
// settings still make two runs. The shadow flags count because DrawPlanarShadows tests only a
// run's first item and applies the answer to the whole run.
bool Renderer::SameRun(const DrawList& list, uint32_t a, uint32_t b) const {
    const DrawList::MeshItem& x = list.Meshes()[a];
    const DrawList::MeshItem& y = list.Meshes()[b];
    return x.material == y.material && x.mesh == y.mesh && x.castShadows == y.castShadows &&
           x.shadowGround == y.shadowGround;
}

// Flattens the casters onto the top of the ground items and darkens what they cover. It needs the
// opaque pass done, for the ground's depth, and a stencil of zero, which RenderCamera clears for
// each mode except ClearMode::Nothing.
void Renderer::DrawPlanarShadows(const DrawList& list, const LightSetup& light) {
    Vec3 l = light.direction.Normalized();
    if (l.y > -0.05f) return;  // a sun at or under the horizon casts no ground shadow
    const auto& meshes = list.Meshes();
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (uint32_t index : _order) {
        const DrawList::MeshItem& item = meshes[index];
        if (!item.shadowGround) continue;
        Vec3 bmin = item.mesh->GetBoundsMin(), bmax = item.mesh->GetBoundsMax();
        for (int c = 0; c < 8; ++c) {
            Vec3 corner{c & 1 ? bmax.x : bmin.x, c & 2 ? bmax.y : bmin.y, c & 4 ? bmax.z : bmin.z};
            Vec3 w = item.model.MultiplyPoint3x4(corner);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    }
    // hi.y has not moved from its starting value, so no item is marked as ground and there is
    // nothing to draw on.
    if (hi.y <= -1e29f) return;
    float height = hi.y;

    // Every point goes along the light onto the plane y = height.
    Mat4 flatten;
    // A point at height y moves (height - y) / l.y along the light, so its x becomes x - kx * y +
    // kx * height. With l = (0.6, -0.8, 0), kx is -0.75, and the point (2, 4, 0) lands at x = 5 on
    // a ground at height 0. The early return above keeps l.y away from zero, and the remaining
    // entries rely on Mat4 starting as the identity.
    float kx = l.x / l.y, kz = l.z / l.y;
    flatten.At(0, 1) = -kx;
    flatten.At(0, 3) = kx * height;
    flatten.At(1, 1) = 0;
    flatten.At(1, 3) = height;
    flatten.At(2, 1) = -kz;
    flatten.At(2, 3) = kz * height;

    // The shadows lie on the ground's top and are drawn with the depth test, pulled a little
    // towards the camera: whatever stands in front of the ground hides them, and the planes cut
    // them off at the ground's edges, where the sky would otherwise show them.
    Program& p = *_planarProgram;
    glUseProgram(p.id);
    SetFrameUniforms(p);
    glUniformMatrix4fv(p.Location("u_Flatten"), 1, GL_FALSE, flatten.m);
    // Four planes, each giving a value of zero or more inside the ground: x - lo.x, hi.x - x, z -
    // lo.z and hi.z - z. With hi.x at 10, a shadow point at x = 12 gives -2 and is cut.
    const float planes[16] = {1, 0, 0, -lo.x, -1, 0, 0, hi.x, 0, 0, 1, -lo.z, 0, 0, -1, hi.z};
    glUniform4fv(p.Location("u_ClipPlanes[0]"), 4, planes);
    // The strength scales the darkness, up to 0.6 at full strength: 0.5 gives an alpha of 0.3.
    glUniform4f(p.Location("u_ShadowColor"), 0.08f, 0.1f, 0.18f, Clamp01(light.shadowStrength) * 0.6f);
    // Cutting is only needed when some shadow reaches past the ground; the clipper is the
    // slow path of the vertex stage, so it is switched on only then.
    bool reachesOut = false;
    // Flattening keeps straight lines straight, so a caster's whole shadow lies within its eight
    // projected corners. The search stops at the first corner past the ground.
    for (size_t k = 0; k < _order.size() && !reachesOut; ++k) {
        const DrawList::MeshItem& item = meshes[_order[k]];
        if (!item.castShadows || item.shadowGround || IsBlended(*item.material)) continue;
        Vec3 bmin = item.mesh->GetBoundsMin(), bmax = item.mesh->GetBoundsMax();
        for (int c = 0; c < 8 && !reachesOut; ++c) {
            Vec3 corner{c & 1 ? bmax.x : bmin.x, c & 2 ? bmax.y : bmin.y, c & 4 ? bmax.z : bmin.z};
            Vec3 f = flatten.MultiplyPoint3x4(item.model.MultiplyPoint3x4(corner));
            reachesOut = f.x < lo.x || f.x > hi.x || f.z < lo.z || f.z > hi.z;
        }
    }
#ifndef SIEGEWORKS_GLES
    // OpenGL ES has no clip distances: its shadow shader discards outside the ground instead.
    if (reachesOut)
        for (GLenum c = 0; c < 4; ++c) glEnable(GL_CLIP_DISTANCE0 + c);
#endif
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glEnable(GL_STENCIL_TEST);
    // A closed caster's faces towards the sun already cover its whole shadow; the faces turned
    // away land on the same pixels with the opposite winding (both the sun and the camera look
    // down at the ground), so culling them halves the work.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Each ground pixel darkens once, however many casters overlap on it.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    // The first fragment on a pixel finds 0, passes and raises it to 1; the next finds 1 and is
    // dropped. A fragment that fails the depth test leaves the 0 in place, so a hidden shadow does
    // not use up the pixel.
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    size_t i = 0;
    while (i < _order.size()) {
        const DrawList::MeshItem& item = meshes[_order[i]];
        size_t j = i + 1;
        while (j < _order.size() && SameRun(list, _order[j], _order[i])) ++j;
        // Ground items receive the shadow and do not cast one here. The single program stays bound
        // for the loop, so only the instance pointers change between draws.
        if (item.castShadows && !item.shadowGround && !IsBlended(*item.material)) {
            BindInstances(*item.mesh, i);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->GetIndexCount()), GL_UNSIGNED_INT,
                                    nullptr, static_cast<GLsizei>(j - i));
            ++_stats.shadowDrawCalls;
        }
        i = j;
    }
#ifndef SIEGEWORKS_GLES
    for (GLenum c = 0; c < 4; ++c) glDisable(GL_CLIP_DISTANCE0 + c);
#endif
    // ApplyState does not touch polygon offset, stencil or clip planes, so leaving them on would
    // change the blended draws that follow.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Draws one camera in a fixed order: opaque runs, planar shadows, sky, then blended meshes merged
// with the geometry. Sorting and upload come first because the shadow and colour passes both draw
// from them. _light points at the caller's object, which must therefore outlive the call's draws.
void Renderer::RenderCamera(const CameraSetup& camera, const DrawList& list, const LightSetup& light) {
    if (!PrepareWorldShaders()) return;
    _light = &light;
    _viewProj = camera.projection * camera.view;
    _cameraPos = camera.position;
    // Cleared for each camera, so a camera whose shadow pass is skipped does not pick up the map
    // of the one before.
    _shadowsReady = false;
    ++g_cameraStamp;

    // Opaque first, grouped so that each material and mesh is one instanced draw, nearest groups
    // and instances first so that the depth test rejects hidden pixels early; blended after,
    // farthest first.
    const auto& meshes = list.Meshes();
    std::vector<float> depth(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) {
        const Mat4& m = meshes[i].model;
        // The view looks along negative z, so the sign is turned to make larger mean farther.
        // Elements 12 to 14 hold the translation, so this measures the item's origin and not the
        // middle of its bounds.
        depth[i] = -camera.view.MultiplyPoint3x4({m.m[12], m.m[13], m.m[14]}).z;
    }
    _order.resize(meshes.size());
    for (size_t i = 0; i < meshes.size(); ++i) _order[i] = static_cast<uint32_t>(i);
    std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) {
        const DrawList::MeshItem& x = meshes[a];
        const DrawList::MeshItem& y = meshes[b];
        bool bx = IsBlended(*x.material), by = IsBlended(*y.material);
        // When just one of the two is blended, x goes first exactly when y is the blended one.
        if (bx != by) return by;
        if (bx) {
            if (x.material->renderQueue != y.material->renderQueue) return x.material->renderQueue < y.material->renderQueue;
            return depth[a] > depth[b];
        }
        if (x.material->renderQueue != y.material->renderQueue) return x.material->renderQueue < y.material->renderQueue;
        // The addresses serve only to bring equal materials and meshes together. The resulting
        // order of the groups has no meaning, and OrderOpaqueRuns replaces it with distance.
        if (x.material != y.material) return x.material < y.material;
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (x.castShadows != y.castShadows) return x.castShadows;
        if (x.shadowGround != y.shadowGround) return y.shadowGround;
        return depth[a] < depth[b];
    });
    // This order matters: the upload assigns buffer slots from _order, so moving runs afterwards
    // would pair them with the wrong instances.
    OrderOpaqueRuns(list, depth);
    UploadInstances(list);

    bool wantShadows = light.hasLight && light.shadows && light.shadowStrength > 0;
    if (wantShadows && light.shadowMode == ShadowMode::Map && shadowMapSize > 0) RenderShadows(list, light);
    // Read after the opaque pass. A light uses either the map or the planar shadows, and either
    // way needs a strength above zero.
    _planar = wantShadows && light.shadowMode == ShadowMode::Planar;

    const int* vp = camera.viewport;
    // RenderShadows leaves the map's viewport behind, so the camera's own is set only now. The
    // scissor is needed as well, because glClear ignores the viewport and would wipe the other
    // cameras' areas.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(_originX + vp[0], _originY + vp[1], vp[2], vp[3]);
    glEnable(GL_SCISSOR_TEST);
    glScissor(_originX + vp[0], _originY + vp[1], vp[2], vp[3]);
    // Clears obey the write masks, and an earlier material may have left depth writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearStencil(0);
    switch (camera.clear) {
        // The colour is left alone because DrawSky paints the uncovered pixels after the opaque
        // meshes.
        case ClearMode::Sky: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case ClearMode::SolidColor:
            glClearColor(camera.background.r, camera.background.g, camera.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        // Keeps depth and stencil too, so this camera's meshes are tested against what was drawn
        // before.
        case ClearMode::Nothing: break;
    }


    // Opaque runs.
    size_t i = 0;
    // Stays at the end when nothing is blended, so the merge below starts with no meshes left to
    // take.
    size_t firstBlended = _order.size();
    while (i < _order.size()) {
        const DrawList::MeshItem& item = meshes[_order[i]];
        if (IsBlended(*item.material)) {
            firstBlended = i;
            break;
        }
        size_t j = i + 1;
        while (j < _order.size() && SameRun(list, _order[j], _order[i])) ++j;
        DrawMeshRun(list, i, j, false);
        i = j;
    }
    if (_planar) DrawPlanarShadows(list, light);

    if (camera.clear == ClearMode::Sky) DrawSky(camera);

    // Blended meshes and camera-facing geometry, merged back to front.
    std::vector<uint32_t>& geometry = _geometryOrder;
    geometry.resize(list.Geometry().size());
    for (size_t g = 0; g < geometry.size(); ++g) geometry[g] = static_cast<uint32_t>(g);
    // A stable sort, so items with equal queue and depth keep the order in which the list holds
    // them.
    std::stable_sort(geometry.begin(), geometry.end(), [&](uint32_t a, uint32_t b) {
        const auto& x = list.Geometry()[a];
        const auto& y = list.Geometry()[b];
        if (x.material->renderQueue != y.material->renderQueue) return x.material->renderQueue < y.material->renderQueue;
        return x.depth > y.depth;
    });
    // The indices go up in draw order, so that neighbours in that order with one material (the
    // puffs of one effect, several effects alike) are one contiguous range and one draw call.
    _geometryIndices.clear();
    _geometryFirst.resize(geometry.size());
    for (size_t g = 0; g < geometry.size(); ++g) {
        const DrawList::GeometryItem& item = list.Geometry()[geometry[g]];
        // Where the item starts in the rebuilt index buffer, as opposed to its firstIndex in the
        // list. If a 12-index item is drawn before a 6-index one, they start at 0 and 12.
        _geometryFirst[g] = static_cast<uint32_t>(_geometryIndices.size());
        _geometryIndices.insert(_geometryIndices.end(), list.Indices().begin() + item.firstIndex,
                                list.Indices().begin() + item.firstIndex + item.indexCount);
    }
    if (!list.Vertices().empty()) {
        // Binding the vertex array also selects _dynamicIbo, so the index upload below goes to the
        // right buffer.
        glBindVertexArray(_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Vertex)),
                     list.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_geometryIndices.size() * sizeof(uint32_t)),
                     _geometryIndices.data(), GL_STREAM_DRAW);
    }
    // Whether the blended mesh run at m goes before the geometry item at g.
    auto meshFirst = [&](size_t m, size_t g) {
        const auto& mesh = meshes[_order[m]];
        const auto& geo = list.Geometry()[geometry[g]];
        return mesh.material->renderQueue != geo.material->renderQueue
                   ? mesh.material->renderQueue < geo.material->renderQueue
                   : depth[_order[m]] >= geo.depth;
    };
    // Merges two sorted lists. With two different meshes at depths 9 and 4 and geometry of one
    // material at 7, 5 and 2, all in one queue, it draws mesh 9, then 7 and 5 in one call, mesh 4,
    // and last 2.
    size_t m = firstBlended, g = 0;
    while (m < _order.size() || g < geometry.size()) {
        // The bounds are tested before meshFirst, which reads both lists and must not be called
        // past the end of either.
        bool takeMesh = g >= geometry.size() || (m < _order.size() && meshFirst(m, g));
        if (takeMesh) {
            const DrawList::MeshItem& item = meshes[_order[m]];
            size_t j = m + 1;
            while (j < _order.size() && meshes[_order[j]].material == item.material && meshes[_order[j]].mesh == item.mesh)
                ++j;
            DrawMeshRun(list, m, j, false);
            m = j;
        } else {
            const Material* material = list.Geometry()[geometry[g]].material;
            size_t end = g + 1;
            // The range stops at another material and also where the next mesh belongs in between,
            // so joining items does not break the depth order.
            while (end < geometry.size() && list.Geometry()[geometry[end]].material == material &&
                   !(m < _order.size() && meshFirst(m, end)))
                ++end;
            uint32_t last = _geometryFirst[end - 1] + list.Geometry()[geometry[end - 1]].indexCount;
            DrawGeometry(*material, _geometryFirst[g], last - _geometryFirst[g]);
            g = end;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws the UI list over the game area in list pixels, with y counted from the bottom. Blending,
// depth and culling are set once for all of it, so a UI material supplies its shader and
// properties, while its own blend, depth and cull settings are not applied.
void Renderer::RenderUI(const UIDrawList& list) {
    if (list.Empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(_originX, _originY, _width, _height);
    Mat4 projection = Mat4::Ortho(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1, 1);
    _viewProj = projection;
    _lightViewProj = Mat4::Identity();
    // Drops the pointer to the last camera's light and makes SetFrameUniforms stop before the
    // lighting values.
    _light = nullptr;
    ++g_cameraStamp;

    // What lies under the list's last full cover would be painted over at once. Where the cover
    // fills the whole framebuffer, a clear in its colour paints it instead of its quad.
    uint32_t start = list.CoverStart();
    // A clear ignores the viewport and would paint over the bars, so with bars the cover is drawn
    // as its quad. Otherwise the quad's indices are skipped, as the clear has done its work.
    if (list.Covered() && !_bars) {
        ClearToCover(list.CoverColor());
        start += UIDrawList::COVER_INDICES;
    }
    _uiBatcher.Build(list, start);
    const std::vector<uint32_t>& indices = _uiBatcher.Indices();
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // The vertices go up whole even when drawing starts late in the list, because the batcher's
    // indices refer to their places in the full list.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(Vertex)),
                 list.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    static const Material defaultMaterial("UI/Default");
    const Material* lastMaterial = nullptr;
    Program* program = nullptr;
    // Unequal to -1, the usual mark for no clip, so that the first run sets the scissor instead of
    // keeping what the cameras left.
    int lastClip = -2;
    for (const UIBatcher::Run& item : _uiBatcher.Runs()) {
        const uint32_t first = item.firstIndex, count = item.indexCount;
        const Material* material = item.material ? item.material : &defaultMaterial;
        if (material != lastMaterial) {
            program = GetProgram(VertexPath::Direct, material->GetShader(), VARIANT_TEXTURE | VARIANT_UNLIT | VARIANT_UI);
            if (!program) continue;
            glUseProgram(program->id);
            SetFrameUniforms(*program);
            ApplyMaterial(*program, *material);
            lastMaterial = material;
        }
        if (!program) continue;
        glActiveTexture(GL_TEXTURE0);
        // Comes after ApplyMaterial, so the run's own texture replaces any main texture of the
        // material on unit 0.
        const_cast<Texture*>(item.texture ? item.texture : Texture::White().get())->Bind();
        if (item.clip != lastClip) {
            // With bars, a run without a clip is still held to the game area, so it cannot draw
            // over them.
            if (item.clip < 0 && _bars) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(_originX, _originY, _width, _height);
            } else if (item.clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const PixelRect& r = list.Clips()[static_cast<size_t>(item.clip)];
                glEnable(GL_SCISSOR_TEST);
                // Clip rectangles count from the game area's corner and the scissor from the
                // framebuffer's, so the origin is added: origin 100 and r.x 10.6 start at 110.
                glScissor(_originX + static_cast<GLint>(std::floor(r.x)), _originY + static_cast<GLint>(std::floor(r.y)),
                          static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
            }
            lastClip = item.clip;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++_stats.drawCalls;
        _stats.triangles += static_cast<int>(count / 3);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// A software rasteriser blends each pixel of a screen-sized quad; a clear is a plain fill. It
// also writes a new buffer's memory before anything reads it: the first frame's blending would
// otherwise fault every page in twice, once to read and once to write.
void Renderer::ClearToCover(uint32_t packedColor) {
    // Red is the lowest byte and alpha the highest: 0xFF0080FF gives red 1, green 128 / 255 or
    // about 0.5, blue 0 and alpha 1.
    auto channel = [packedColor](int shift) { return static_cast<float>((packedColor >> shift) & 0xffu) / 255.0f; };
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(channel(0), channel(8), channel(16), channel(24));
    glClear(GL_COLOR_BUFFER_BIT);
}

// Closes the count that BeginFrame opened and does nothing when there is none, so a frame without
// counting can end the same way.
void Renderer::EndFrame() {
    if (!_counting) return;
    glEndQuery(SAMPLES_QUERY);
    _counting = false;
#ifndef SIEGEWORKS_GLES
    GLuint64 samples = 0;
    // Asking for the result waits until the GPU has finished the counted draws, so counting slows
    // the frame down. The number covers samples that passed the depth and stencil tests.
    glGetQueryObjectui64v(_pixelQuery, GL_QUERY_RESULT, &samples);
    _stats.pixelsShaded = samples;
#endif
}

void Renderer::Finish() const { glFinish(); }

// Reads the game area alone, while ReadFramebuffer includes the bars around it.
Image Renderer::ReadPixels() const { return Read(_originX, _originY, _width, _height); }

Image Renderer::ReadFramebuffer() const {
    // Without a known framebuffer size, it reads from the corner up to the far edge of the game
    // area.
    return _framebufferWidth > 0 && _framebufferHeight > 0 ? Read(0, 0, _framebufferWidth, _framebufferHeight)
                                                           : Read(0, 0, _originX + _width, _originY + _height);
}

// Reads RGBA, four bytes a pixel, and turns the picture the right way up in place. The read makes
// the CPU wait for the drawing to finish.
Image Renderer::Read(int x, int y, int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL counts rows from the bottom; pictures go top first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps each row with its mirror up to the middle: at height 5, rows 0 and 4 and rows 1 and 3
    // change places, and row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        uint8_t* a = &image.pixels[static_cast<size_t>(r) * row];
        uint8_t* b = &image.pixels[static_cast<size_t>(height - 1 - r) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return image;
}

}  // namespace engine
