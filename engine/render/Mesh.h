#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// One vertex as the shaders read it.
struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    uint32_t color = 0xffffffffu;  ///< RGBA, 8 bits each, red in the lowest byte
};

/// Describes Vertex to the vertex array object and buffers bound now (GL thread only).
void SetVertexLayout();

/// Packs a colour into Vertex::color.
uint32_t PackColor(Color c);

/// The built-in meshes. Sizes: box 1 × 1 × 1, sphere of diameter 1, cylinder and capsule 2 high
/// and 1 across (along y), plane 10 × 10 facing +y, quad 1 × 1 facing −z (towards a camera that
/// looks along +z). The low sphere and low cylinder have the same sizes with fewer faces, for
/// small or numerous objects (a bomb, a fuse), where every vertex costs and the facets do not show.
enum class PrimitiveType : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad, LowSphere, LowCylinder };

/// Triangles in memory; uploaded by the renderer when first drawn or after MarkChanged().
/// Front faces wind counter-clockwise as seen from outside.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  ///< three per triangle
    std::string name;

    /// Call after editing vertices or indices: recomputes the bounds and schedules an upload.
    void MarkChanged();
    uint32_t GetVersion() const { return _version; }
    Vec3 GetBoundsMin() const { return _boundsMin; }
    Vec3 GetBoundsMax() const { return _boundsMax; }

    /// Gives every triangle a front face that points away from its vertices' normals' opposite,
    /// i.e. makes triangles wind counter-clockwise as seen along their normals.
    void FixWinding();

    /// The shared instance of a built-in mesh (never freed).
    static const std::shared_ptr<Mesh>& Primitive(PrimitiveType type);
    /// Parses "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad", "LowSphere", "LowCylinder";
    /// false when unknown.
    static bool ParsePrimitive(std::string_view name, PrimitiveType& out);

    // Procedural shapes (new meshes each call).
    static std::shared_ptr<Mesh> Box(Vec3 size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Plane(Vec2 size, int cellsX = 10, int cellsZ = 10);
    static std::shared_ptr<Mesh> Quad(Vec2 size);
    /// A faceted wedge or prism: the box's top face shrunk by `topScale` (1: a box, 0: a pyramid).
    static std::shared_ptr<Mesh> Frustum(Vec3 size, Vec2 topScale);

    // Renderer side (context current).
    uint32_t BindForDraw();  ///< uploads when needed; returns the vertex array name
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indices.size()); }

private:
    uint32_t _version = 1;
    Vec3 _boundsMin{};
    Vec3 _boundsMax{};
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    uint32_t _glVersion = 0;
    uint32_t _glGeneration = 0;
};

}  // namespace engine
