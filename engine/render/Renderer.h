#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/GameArea.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/UIBatcher.h"

namespace engine {

class DrawList;
class Material;
class Mesh;
class Texture;
class UIDrawList;

/// What a camera clears before drawing.
enum class ClearMode : uint8_t { Sky, SolidColor, DepthOnly, Nothing };

/// A vertical gradient behind the scene (bottom of the view to its top).
struct SkyGradient {
    Color top = Color::Hex(0x5aa8e6);
    Color horizon = Color::Hex(0xbfe3f5);
    Color bottom = Color::Hex(0xe8f2e0);
    float horizonHeight = 0.45f;  ///< where the horizon colour sits, 0 bottom .. 1 top
};

/// One camera's view of the frame.
struct CameraSetup {
    Mat4 view;                    ///< world to GL view space
    Mat4 projection;
    Vec3 position;
    int viewport[4] = {0, 0, 1, 1};  ///< x, y, width, height in pixels (bottom-left origin)
    ClearMode clear = ClearMode::Sky;
    Color background = Color::Hex(0x30404f);
    SkyGradient sky;
};

/// How the sun's shadows are made. Planar: casters flattened onto the ground (renderers marked
/// as shadow ground), cheap enough for a software rasteriser. Map: a shadow map, so that shadows
/// also fall on the objects themselves, at several times the cost.
enum class ShadowMode : uint8_t { Planar, Map };

/// The sun, the ambient light and the fog of the frame.
struct LightSetup {
    bool hasLight = true;
    Vec3 direction = Vec3{-0.4f, -1.0f, 0.6f}.Normalized();  ///< where the light travels
    Color color = Color::Hex(0xfff4e0);
    float intensity = 0.9f;
    bool shadows = true;
    ShadowMode shadowMode = ShadowMode::Planar;
    float shadowStrength = 0.6f;  ///< 0 none .. 1 black
    Color ambientSky = Color::Hex(0xc4d6ee);
    Color ambientGround = Color::Hex(0x8c8478);
    float ambientIntensity = 0.7f;
    Color fogColor = Color::Hex(0xbfe3f5);
    float fogStart = 0, fogEnd = 0;  ///< no fog when end <= start
};

/// Counters of the last frame, for tests and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
    int shadowDrawCalls = 0;
    /// Fragments that passed the depth and stencil tests from BeginFrame to EndFrame (clears
    /// excluded); counted only while `Renderer::countPixels` is on, else 0.
    uint64_t pixelsShaded = 0;
};

/// The OpenGL 3.3 renderer: draws cameras' draw lists and the UI into the current framebuffer.
/// Needs its context current for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the UI's built-in shader (the world's follow at its first draw); false with a
    /// sentence in `error` when the driver refuses.
    bool Init(std::string& error);
    /// Where frames go in the window's framebuffer of `framebufferWidth` × `framebufferHeight`
    /// pixels: into `area` (a tall game on a wide window). Each frame then first fills the rest with
    /// `barColor`, and viewports, scissors and ReadPixels count from the area's corner. Until this
    /// is called a frame takes the framebuffer's bottom-left corner and nothing else is touched.
    void SetPlacement(const GameArea& area, int framebufferWidth, int framebufferHeight);
    /// Whether the placed area leaves bars beside it in the framebuffer.
    bool LeavesBars() const { return _bars; }
    /// The whole framebuffer as a viewport counted from the area's corner (x, y zero or below):
    /// where a camera that fills the window draws, bars included.
    void WindowViewport(int viewport[4]) const;
    /// Starts a frame of the given size in pixels: frees released GL objects, resets the counters.
    void BeginFrame(int width, int height);
    /// Clears as the camera says, then draws the opaque meshes (batched and instanced by material
    /// and mesh), the sky, and the blended meshes, particles and lines back to front.
    void RenderCamera(const CameraSetup& camera, const DrawList& list, const LightSetup& light);
    /// Draws the UI over everything, in its order, with alpha blending, from the list's cover on
    /// (UIDrawList::CoverStart: what lies under it would not show; a cover that fills the whole
    /// framebuffer is drawn as a clear in its colour), items that do not overlap grouped into one
    /// call per texture, material and clip (UIBatcher).
    void RenderUI(const UIDrawList& list);
    /// Ends the frame begun by BeginFrame: with `countPixels` on, waits for the frame's pixel
    /// count and stores it in the stats.
    void EndFrame();
    /// Waits until the GPU (or Mesa's threads) finished every command so far (timing, tests).
    void Finish() const;
    /// The pixels of the current frame (the placed area of the framebuffer), rows from the top.
    Image ReadPixels() const;
    /// The pixels of the whole framebuffer, bars included, rows from the top.
    Image ReadFramebuffer() const;

    const RenderStats& Stats() const { return _stats; }
    int shadowMapSize = 1024;
    /// Count the pixels each frame shades (the benchmark's overdraw); costs a wait at EndFrame.
    /// OpenGL ES (the browser) cannot count them: pixelsShaded stays 0 there.
    bool countPixels = false;
    /// What fills the framebuffer beside the placed area.
    Color barColor = Color::Hex(0x101418);

private:
    struct Program;
    /// Builds the world's built-in shaders once; false (logged once) when the driver refuses them.
    bool PrepareWorldShaders();
    enum class WorldShaders : uint8_t { Unbuilt, Built, Failed };
    WorldShaders _worldShaders = WorldShaders::Unbuilt;
    Program* GetProgram(VertexPath path, std::string_view shaderName, uint32_t variant);
    Program* Build(VertexPath path, std::string_view shaderName, std::string_view vs, std::string_view fs,
                   uint32_t variant);
    uint32_t VariantFor(const Material& material) const;
    void ApplyMaterial(Program& program, const Material& material);
    void ApplyState(const Material& material);
    void SetFrameUniforms(Program& program);
    void RenderShadows(const DrawList& list, const LightSetup& light);
    void DrawPlanarShadows(const DrawList& list, const LightSetup& light);
    bool SameRun(const DrawList& list, uint32_t a, uint32_t b) const;
    void DrawSky(const CameraSetup& camera);
    void UploadInstances(const DrawList& list);
    void OrderOpaqueRuns(const DrawList& list, const std::vector<float>& depth);
    void BindInstances(Mesh& mesh, size_t firstSlot);
    void DrawMeshRun(const DrawList& list, size_t begin, size_t end, bool shadowPass);
    /// One draw of `indexCount` indices of the camera's geometry, from `firstIndex` in draw order.
    void DrawGeometry(const Material& material, uint32_t firstIndex, uint32_t indexCount);
    static Image Read(int x, int y, int width, int height);
    /// Fills the whole framebuffer with a UI cover's packed colour, in place of drawing its quad.
    void ClearToCover(uint32_t packedColor);

    std::unordered_map<std::string, std::unique_ptr<Program>> _programs;
    Program* _shadowProgram = nullptr;
    Program* _skyProgram = nullptr;
    Program* _planarProgram = nullptr;
    uint32_t _instanceBuffer = 0;
    uint32_t _dynamicVao = 0, _dynamicVbo = 0, _dynamicIbo = 0;
    uint32_t _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
    uint32_t _emptyVao = 0;
    uint32_t _shadowFbo = 0, _shadowTexture = 0;
    uint32_t _pixelQuery = 0;
    bool _counting = false;  ///< the pixel query runs
    int _shadowTextureSize = 0;
    int _width = 1, _height = 1;
    int _originX = 0, _originY = 0;  ///< the frame's bottom-left corner in the framebuffer
    int _framebufferWidth = 0, _framebufferHeight = 0;  ///< 0: the frame's size
    bool _bars = false;  ///< the placed area leaves part of the framebuffer to fill
    bool _initRan = false;  ///< Init was called: a context was current and GL objects may exist
    RenderStats _stats;

    // Per-camera scratch.
    struct Instance {
        float model[16];
        uint32_t color;
    };
    std::vector<Instance> _instances;
    std::vector<uint32_t> _order;           // mesh items in draw order
    std::vector<uint32_t> _instanceOf;      // mesh item -> instance slot
    std::vector<uint32_t> _geometryOrder;   // geometry items in draw order
    std::vector<uint32_t> _geometryFirst;   // draw position -> first index in _geometryIndices
    std::vector<uint32_t> _geometryIndices; // the geometry's indices in draw order
    Mat4 _viewProj;
    Mat4 _lightViewProj;
    Vec3 _cameraPos;
    const LightSetup* _light = nullptr;
    bool _shadowsReady = false;
    bool _planar = false;  // this camera draws planar shadows
    std::vector<std::string> _warned;
    UIBatcher _uiBatcher;  ///< the UI's draw calls, kept for its room from frame to frame
};

}  // namespace engine
