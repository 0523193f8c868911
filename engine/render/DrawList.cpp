/*
 * Collects what one view draws. Mesh instances are stored as given, while particles and lines
 * become triangles turned towards the view at the moment they are added, so the right view has to
 * be set first. Their triangles share one vertex and one index array, and a call that produces
 * some records a single item with its material, index range and mean depth.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <numeric>

#include "engine/render/Material.h"

namespace engine {

// Clearing the vectors keeps their capacity, so a list reused from frame to frame soon stops
// allocating. `_order` is not cleared because AddParticles resizes and refills it before use.
void DrawList::Reset(ViewPoint view) {
    _view = view;
    _meshes.clear();
    _geometry.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::AddMesh(Mesh& mesh, const Material& material, const Mat4& model, Color tint, bool castShadows,
                       bool shadowGround) {
    if (mesh.indices.empty()) return;
    _meshes.push_back({&mesh, &material, model, PackColor(tint), castShadows, shadowGround});
}

void DrawList::AddParticles(const Material& material, const Particle* particles, size_t count) {
    if (count == 0) return;
    _order.resize(count);
    std::iota(_order.begin(), _order.end(), 0u);
    auto depthOf = [&](const Particle& p) { return Vec3::Dot(p.position - _view.position, _view.forward); };
    if (material.blend == BlendMode::Alpha) {
        // Sorts indices, farthest first, so the caller's array stays as it is. Additive blending
        // gives the same sum in any order and skips the cost.
        std::sort(_order.begin(), _order.end(),
                  [&](uint32_t a, uint32_t b) { return depthOf(particles[a]) > depthOf(particles[b]); });
    }
    auto firstIndex = static_cast<uint32_t>(_indices.size());
    float depthSum = 0;
    size_t drawn = 0;
    Vec3 normal = -_view.forward;
    for (uint32_t i : _order) {
        const Particle& p = particles[i];
        uint32_t color = PackColor(p.color);
        if ((color >> 24) == 0 || p.size <= 0) continue;  // adds nothing to the picture, blended either way
        depthSum += depthOf(p);
        ++drawn;
        float half = p.size * 0.5f;
        float c = std::cos(p.rotation * DEG2RAD), s = std::sin(p.rotation * DEG2RAD);
        // Turns the view's axes by the particle's rotation: at 90 degrees `r` points along up and
        // `u` along minus right, a counter-clockwise turn as seen on screen.
        Vec3 r = (_view.right * c + _view.up * s) * half;
        Vec3 u = (_view.up * c - _view.right * s) * half;
        // Indices count from the start of the shared vertex array, not from this run: a quad
        // starting at vertex 4 gets 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<uint32_t>(_vertices.size());
        _vertices.push_back({p.position - r - u, normal, {0, 1}, color});
        _vertices.push_back({p.position + r - u, normal, {1, 1}, color});
        _vertices.push_back({p.position + r + u, normal, {1, 0}, color});
        _vertices.push_back({p.position - r + u, normal, {0, 0}, color});
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (drawn == 0) return;
    // Skipped particles are in neither the sum nor the count, so they do not pull the mean depth.
    _geometry.push_back({&material, firstIndex, static_cast<uint32_t>(_indices.size()) - firstIndex,
                         depthSum / static_cast<float>(drawn)});
}

void DrawList::AddLine(const Material& material, const Vec3* points, size_t count, float startWidth, float endWidth,
                       Color startColor, Color endColor, LineTextureMode mode, Vec2 uvScale, Vec2 uvOffset) {
    if (count < 2) return;
    float total = 0;
    for (size_t i = 1; i < count; ++i) total += Vec3::Distance(points[i - 1], points[i]);
    // `total` is the divisor for `t` below, so a line whose points all coincide is dropped here.
    if (total <= 1e-6f) return;
    auto firstIndex = static_cast<uint32_t>(_indices.size());
    auto base = static_cast<uint32_t>(_vertices.size());
    float along = 0, depthSum = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) along += Vec3::Distance(points[i - 1], points[i]);
        // Inner points take their direction from both neighbours, so two segments meet in one
        // shared pair of vertices. At the ends the missing neighbour is the point itself, which
        // leaves the direction of the one segment there.
        Vec3 prev = points[i > 0 ? i - 1 : i];
        Vec3 next = points[i + 1 < count ? i + 1 : i];
        Vec3 tangent = (next - prev).Normalized();
        Vec3 toView = _view.orthographic ? -_view.forward : (_view.position - points[i]).Normalized();
        Vec3 side = Vec3::Cross(tangent, toView).Normalized();
        if (side.SqrLength() < 0.5f) side = _view.up;  // the line points straight at the view
        float t = along / total;
        float half = Lerp(startWidth, endWidth, t) * 0.5f;
        uint32_t color = PackColor(Color::Lerp(startColor, endColor, t));
        float u = mode == LineTextureMode::Stretch ? t : along;
        u = u * uvScale.x + uvOffset.x;
        _vertices.push_back({points[i] + side * half, toView, {u, uvOffset.y}, color});
        _vertices.push_back({points[i] - side * half, toView, {u, uvScale.y + uvOffset.y}, color});
        depthSum += Vec3::Dot(points[i] - _view.position, _view.forward);
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        // Point i owns vertices 2i and 2i + 1 after `base`, so the first segment becomes 0, 1, 3
        // and 0, 3, 2.
        uint32_t a = base + 2 * i;
        _indices.insert(_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    _geometry.push_back({&material, firstIndex, static_cast<uint32_t>(_indices.size()) - firstIndex,
                         depthSum / static_cast<float>(count)});
}

}  // namespace engine
