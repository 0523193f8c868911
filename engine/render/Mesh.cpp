/*
 * Keeps a mesh's vertices and indices in memory, copies them to GL when drawn, and builds the
 * stock shapes. Shape builders append triangles in whichever winding is handy, then Finish turns
 * them to agree with the normals, computes the bounds and raises the version. BindForDraw uploads
 * when that version differs from the one GL holds or when the context is new. Code that edits
 * vertices or indices later therefore has to call MarkChanged, or the old buffers and bounds stay
 * in use.
 */
#include "engine/render/Mesh.h"

#include "engine/platform/GlApi.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "engine/render/GpuResources.h"

namespace engine {

// GL records these pointers in the bound vertex array and ties them to the bound GL_ARRAY_BUFFER,
// so both have to be bound before the call. The attribute numbers 0 to 3 have to match the
// shaders' inputs.
void SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps each byte from 0..255 to 0..1, so a shader sees the packed colour as four
    // floats.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

// Red goes in the lowest byte, which on a little-endian machine puts r, g, b, a in memory in the
// order the colour attribute reads them. Opaque red is 0xff0000ff.
uint32_t PackColor(Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

Mesh::~Mesh() {
    // Names from an older context died with it, and the current one may have given the same
    // numbers to other objects, so those are not queued.
    if (_glGeneration == gpu::ContextGeneration()) {
        gpu::QueueDelete(gpu::Kind::VertexArray, _vao);
        gpu::QueueDelete(gpu::Kind::Buffer, _vbo);
        gpu::QueueDelete(gpu::Kind::Buffer, _ibo);
    }
}

void Mesh::MarkChanged() {
    ++_version;
    if (vertices.empty()) {
        _boundsMin = _boundsMax = {};
        return;
    }
    // Starts from a real vertex rather than zero; otherwise the bounds of a mesh lying away from
    // the origin would stretch to include it.
    _boundsMin = _boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        _boundsMin = {std::min(_boundsMin.x, v.position.x), std::min(_boundsMin.y, v.position.y),
                      std::min(_boundsMin.z, v.position.z)};
        _boundsMax = {std::max(_boundsMax.x, v.position.x), std::max(_boundsMax.y, v.position.y),
                      std::max(_boundsMax.z, v.position.z)};
    }
}

void Mesh::FixWinding() {
    // With +x right, +y up and +z forward, a triangle a, b, c that looks counter-clockwise from
    // outside has Cross(b - a, c - a) pointing inwards, against its normal.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
        // Just the sign of the dot product matters, so the sum of the three normals needs no
        // normalising.
        Vec3 normal = a.normal + b.normal + c.normal;
        // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is +z: a normal of -z keeps
        // the order, one of +z swaps b and c. A triangle without area gives 0 and is left alone.
        if (Vec3::Dot(face, normal) > 0) std::swap(indices[t + 1], indices[t + 2]);
    }
}

// Needs a current context and leaves the mesh's vertex array bound for the draw call that follows.
uint32_t Mesh::BindForDraw() {
    if (_glGeneration != gpu::ContextGeneration()) {
        // The old names are forgotten rather than deleted, as their context is gone. Zeroing them
        // leads to new objects below, and zeroing `_glVersion` to a fresh upload.
        _vao = _vbo = _ibo = 0;
        _glVersion = 0;
        _glGeneration = gpu::ContextGeneration();
    }
    if (!_vao) {
        GLuint names[2];
        glGenVertexArrays(1, names);
        _vao = names[0];
        glGenBuffers(2, names);
        _vbo = names[0];
        _ibo = names[1];
        glBindVertexArray(_vao);
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // The vertex array remembers its element buffer, so it has to be bound while `_vao` is.
        // Later binds of `_vao` bring it back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        SetVertexLayout();
    } else {
        glBindVertexArray(_vao);
    }
    if (_glVersion != _version) {
        // Unlike the element buffer, the GL_ARRAY_BUFFER binding is not part of the vertex array,
        // so it is bound again before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        _glVersion = _version;
    }
    return _vao;
}

// --- procedural shapes -------------------------------------------------------------------

namespace {

// One flat four-cornered face; corners in either cyclic order, `outward` picks the side.
void AddFace(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    Vec3 n = Vec3::Cross(b - a, d - a).Normalized();
    if (Vec3::Dot(n, outward) < 0) n = -n;
    // Faces do not share vertices, because neighbours need different normals and texture
    // coordinates at the same corner. A box thus has 24 vertices and 36 indices.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec3 corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) mesh.vertices.push_back({corners[i], n, uvs[i]});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    mesh->FixWinding();
    mesh->MarkChanged();
    return mesh;
}

// A lathe around y: a profile of (radius, y, normal radius, normal y) points, from top to bottom.
struct ProfilePoint {
    // `v` is the texture coordinate down the profile. The normal (nr, ny) need not have unit
    // length, as AddLathe normalises it.
    float radius, y, nr, ny, v;
};

void AddLathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile) {
        // The ring's first point is repeated at its end, since the seam needs both u = 0 and u = 1
        // at one place: 16 segments make 17 vertices.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / segments;
            float angle = u * 2.0f * PI;
            float cx = std::cos(angle), sz = std::sin(angle);
            mesh.vertices.push_back({{p.radius * cx, p.y, p.radius * sz},
                                     Vec3{p.nr * cx, p.ny, p.nr * sz}.Normalized(), {u, p.v}});
        }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // i0 and i1 lie on the upper ring, i2 and i3 right below them. With 4 segments a row
            // is 5 long, so r = 0, s = 1 gives 1, 2, 6, 7.
            uint32_t i0 = base + r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
            // Skip the slivers at the poles, where a whole ring sits on one point.
            if (profile[r].radius > 1e-6f) mesh.indices.insert(mesh.indices.end(), {i0, i2, i1});
            // Compares with a small threshold instead of 0 because the sine of a float PI is not
            // exactly 0 at a sphere's lower pole.
            if (profile[r + 1].radius > 1e-6f) mesh.indices.insert(mesh.indices.end(), {i1, i2, i3});
        }
    }
}

// A fan around a centre vertex. The rim has its own vertices, whose normal `ny` differs from that
// of a side wall, which keeps the edge sharp; `ny` also decides which way FixWinding turns the
// triangles.
void AddDisc(Mesh& mesh, float radius, float y, float ny, int segments) {
    auto center = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float angle = static_cast<float>(s) / segments * 2.0f * PI;
        float cx = std::cos(angle), sz = std::sin(angle);
        mesh.vertices.push_back({{radius * cx, y, radius * sz}, {0, ny, 0}, {0.5f + 0.5f * cx, 0.5f - 0.5f * sz}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        mesh.indices.insert(mesh.indices.end(), {center, center + 1 + s, center + 2 + s});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) { return Frustum(size, {1, 1}); }

std::shared_ptr<Mesh> Mesh::Frustum(Vec3 size, Vec2 topScale) {
    auto mesh = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    Vec3 t{h.x * topScale.x, h.y, h.z * topScale.y};
    // Bottom corners b*, top corners t*, counted around y.
    std::array<Vec3, 4> bottom = {Vec3{-h.x, -h.y, -h.z}, Vec3{h.x, -h.y, -h.z}, Vec3{h.x, -h.y, h.z}, Vec3{-h.x, -h.y, h.z}};
    std::array<Vec3, 4> top = {Vec3{-t.x, h.y, -t.z}, Vec3{t.x, h.y, -t.z}, Vec3{t.x, h.y, t.z}, Vec3{-t.x, h.y, t.z}};
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        Vec3 mid = (bottom[i] + bottom[j] + top[i] + top[j]) * 0.25f;
        // Dropping y leaves a horizontal direction away from the axis, which is enough to pick the
        // outer side even when the walls lean.
        Vec3 outward{mid.x, 0, mid.z};
        AddFace(*mesh, bottom[i], bottom[j], top[j], top[i], outward);
    }
    AddFace(*mesh, top[0], top[1], top[2], top[3], Vec3::Up());
    AddFace(*mesh, bottom[0], bottom[1], bottom[2], bottom[3], -Vec3::Up());
    // A pyramid's top face has no area; drop it rather than keep a degenerate normal.
    if (topScale.x <= 0 || topScale.y <= 0) {
        // The sides hold vertices 0 to 15, the top 16 to 19 and the bottom 20 to 23. Removing the
        // top's 4 vertices and 6 indices moves the bottom down, so its indices drop by 4 to 16 to
        // 19. This relies on the top and bottom being added last, in that order.
        mesh->vertices.erase(mesh->vertices.end() - 8, mesh->vertices.end() - 4);
        mesh->indices.erase(mesh->indices.end() - 12, mesh->indices.end() - 6);
        for (size_t i = mesh->indices.size() - 6; i < mesh->indices.size(); ++i) mesh->indices[i] -= 4;
    }
    return Finish(mesh, topScale.x == 1 && topScale.y == 1 ? "Box" : "Frustum");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / rings;
        // Goes from 0 at the top pole to PI at the bottom one; halfway, the ring has the full
        // radius at y = 0. Sine and cosine serve as the normal too.
        float phi = v * PI;
        float sr = std::sin(phi), cy = std::cos(phi);
        profile.push_back({radius * sr, radius * cy, sr, cy, v});
    }
    AddLathe(*mesh, profile, segments);
    return Finish(mesh, "Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto mesh = std::make_shared<Mesh>();
    float h = height * 0.5f;
    // Two rings with a purely sideways normal make the wall.
    AddLathe(*mesh, {{radius, h, 1, 0, 0}, {radius, -h, 1, 0, 1}}, segments);
    AddDisc(*mesh, radius, h, 1, segments);
    AddDisc(*mesh, radius, -h, -1, segments);
    return Finish(mesh, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    auto mesh = std::make_shared<Mesh>();
    // `height` includes both caps, so radius 0.5 and height 2 leave a straight part of 1, half of
    // it 0.5. A height below twice the radius is clamped to a plain sphere, which is then taller
    // than asked.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    // The profile's length from pole to pole. Dividing by it spaces `v` by distance, so a texture
    // is not squeezed on the caps: with radius 0.5 and height 2 the upper cap ends at 0.785 /
    // 2.571, about 0.31.
    float total = 2 * half + PI * radius;
    for (int r = 0; r <= capRings; ++r) {
        float phi = static_cast<float>(r) / capRings * PI * 0.5f;
        float arc = phi * radius;
        profile.push_back({radius * std::sin(phi), half + radius * std::cos(phi), std::sin(phi), std::cos(phi), arc / total});
    }
    for (int r = 0; r <= capRings; ++r) {
        // Starts again at the equator, now at -half, so the equator ring exists twice and the
        // strip between the two copies forms the straight wall.
        float phi = PI * 0.5f + static_cast<float>(r) / capRings * PI * 0.5f;
        float arc = 2 * half + phi * radius;
        profile.push_back({radius * std::sin(phi), -half + radius * std::cos(phi), std::sin(phi), std::cos(phi), arc / total});
    }
    AddLathe(*mesh, profile, segments);
    return Finish(mesh, "Capsule");
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int cellsX, int cellsZ) {
    auto mesh = std::make_shared<Mesh>();
    // At least one cell per side keeps the divisions below away from zero.
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    for (int z = 0; z <= cellsZ; ++z) {
        for (int x = 0; x <= cellsX; ++x) {
            float u = static_cast<float>(x) / cellsX, w = static_cast<float>(z) / cellsZ;
            // `v` falls as z grows, so the far edge shows the top row of the texture.
            mesh->vertices.push_back({{(u - 0.5f) * size.x, 0, (w - 0.5f) * size.y}, Vec3::Up(), {u, 1 - w}});
        }
    }
    auto row = static_cast<uint32_t>(cellsX + 1);
    for (uint32_t z = 0; z < static_cast<uint32_t>(cellsZ); ++z) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(cellsX); ++x) {
            uint32_t i0 = z * row + x;
            mesh->indices.insert(mesh->indices.end(), {i0, i0 + 1, i0 + row + 1, i0, i0 + row + 1, i0 + row});
        }
    }
    return Finish(mesh, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
    auto mesh = std::make_shared<Mesh>();
    float x = size.x * 0.5f, y = size.y * 0.5f;
    // Faces -z, towards a viewer who looks along +z.
    AddFace(*mesh, {-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, -Vec3::Forward());
    return Finish(mesh, "Quad");
}

namespace {
std::shared_ptr<Mesh> Named(std::shared_ptr<Mesh> mesh, const char* name) {
    mesh->name = name;
    return mesh;
}
}  // namespace

const std::shared_ptr<Mesh>& Mesh::Primitive(PrimitiveType type) {
    // Built together on the first call and then shared, so an edit to one of these meshes shows
    // wherever it is used. The order has to follow PrimitiveType, whose value is the index.
    static const std::array<std::shared_ptr<Mesh>, 8> meshes = {
        Box({1, 1, 1}),     Sphere(0.5f), Cylinder(0.5f, 2.0f),     Capsule(0.5f, 2.0f),
        Plane({10, 10}),    Quad({1, 1}), Named(Sphere(0.5f, 12, 8), "LowSphere"), Named(Cylinder(0.5f, 2.0f, 12), "LowCylinder")};
    return meshes[static_cast<size_t>(type)];
}

bool Mesh::ParsePrimitive(std::string_view name, PrimitiveType& out) {
    static constexpr std::pair<std::string_view, PrimitiveType> NAMES[] = {
        {"Box", PrimitiveType::Box},         {"Cube", PrimitiveType::Box},   {"Sphere", PrimitiveType::Sphere},
        {"Cylinder", PrimitiveType::Cylinder}, {"Capsule", PrimitiveType::Capsule}, {"Plane", PrimitiveType::Plane},
        {"Quad", PrimitiveType::Quad},       {"LowSphere", PrimitiveType::LowSphere},
        {"LowCylinder", PrimitiveType::LowCylinder}};
    // Names match by exact case, and "Cube" is a second name for the box. An unknown name leaves
    // `out` untouched.
    for (auto& [n, t] : NAMES) {
        if (n == name) {
            out = t;
            return true;
        }
    }
    return false;
}

}  // namespace engine
