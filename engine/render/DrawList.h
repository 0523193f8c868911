#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/particles/Particle.h"

namespace engine {

class Material;

/// How a line's texture runs along it: once over the whole line, or repeating every world unit.
enum class LineTextureMode : uint8_t { Stretch, Tile };

/// The view a draw list is built for: billboards and line ribbons turn towards it.
struct ViewPoint {
    Vec3 position;
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 forward{0, 0, 1};
    bool orthographic = false;
};

/// What one camera draws this frame: mesh instances, and particle and line geometry already
/// turned towards the camera. Filled by the render system (or a test), read by the Renderer.
/// Pointers must stay valid until the frame is drawn.
class DrawList {
public:
    struct MeshItem {
        Mesh* mesh;
        const Material* material;
        Mat4 model;
        uint32_t color;     ///< per-instance tint (packed)
        bool castShadows;
        bool shadowGround;  ///< the flat ground that planar shadows fall on
    };
    /// A run of camera-facing geometry in `vertices` / `indices` with one material.
    struct GeometryItem {
        const Material* material;
        uint32_t firstIndex;
        uint32_t indexCount;
        float depth;        ///< distance along the view, for back-to-front order
    };

    explicit DrawList(ViewPoint view = {}) : _view(view) {}
    void Reset(ViewPoint view);
    const ViewPoint& GetView() const { return _view; }

    /// One instance of a mesh; `tint` multiplies the material colour.
    void AddMesh(Mesh& mesh, const Material& material, const Mat4& model, Color tint = Color::White(),
                 bool castShadows = true, bool shadowGround = false);
    /// Particles as squares facing the view; alpha-blended ones are sorted back to front.
    void AddParticles(const Material& material, const Particle* particles, size_t count);
    /// A ribbon through `points` that faces the view, widths and colours blended from start to end;
    /// texture coordinates are scaled by `uvScale` and moved by `uvOffset`.
    void AddLine(const Material& material, const Vec3* points, size_t count, float startWidth, float endWidth,
                 Color startColor, Color endColor, LineTextureMode mode = LineTextureMode::Stretch,
                 Vec2 uvScale = {1, 1}, Vec2 uvOffset = {0, 0});

    const std::vector<MeshItem>& Meshes() const { return _meshes; }
    const std::vector<GeometryItem>& Geometry() const { return _geometry; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    bool Empty() const { return _meshes.empty() && _geometry.empty(); }

private:
    ViewPoint _view;
    std::vector<MeshItem> _meshes;
    std::vector<GeometryItem> _geometry;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<uint32_t> _order;
};

}  // namespace engine
