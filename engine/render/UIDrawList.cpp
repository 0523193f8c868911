/*
 * Collects a frame's UI as vertices, indices and items, merging neighbours as they arrive. AddRect
 * goes through AddQuad; AddQuad and AddTriangles drop input that cannot show, write their vertices
 * and indices, and finish with Append, which extends the last item or starts a new one. Items
 * refer to the arrays and to _clips by position, so these only grow until Clear. Textures and
 * materials are held as bare pointers and must outlive the items that use them.
 */
#include "engine/render/UIDrawList.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

void UIDrawList::Clear() {
    _items.clear();
    _vertices.clear();
    _indices.clear();
    _clips.clear();
    _clipStack.clear();
    _coverStart = 0;
    _covered = false;
}

// Every UI shader multiplies its alpha by the vertex colour's and the material's "_Color" and
// blends by that alpha: a clear item changes no pixel, but would still cost its triangles and,
// for a full-screen blocker (the guide's overlay in its clear types), a screen of blended pixels.
bool UIDrawList::Invisible(uint32_t packedColor) { return (packedColor >> 24) == 0; }

bool UIDrawList::ClearMaterial(const Material* material) { return material && material->GetMainColor().a <= 0; }

// Compares the corners' bounding box with the innermost clip, which PushClip has already cut to
// the enclosing ones. Touching an edge counts as outside: with a clip from x = 10 to 50, a quad
// starting at x = 50 is dropped.
bool UIDrawList::ClippedAway(const Vec2* corners, size_t count) const {
    if (_clipStack.empty()) return false;
    const PixelRect& clip = _clips[static_cast<size_t>(_clipStack.back())];
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    return x1 <= clip.x || x0 >= clip.x + clip.width || y1 <= clip.y || y0 >= clip.y + clip.height;
}

// Only an untextured quad of the default material is known to be opaque where its colour is: a
// texture or a material may let the picture under it through. The quad must be axis-aligned and
// reach past every edge of the area, and no clip rectangle may cut it.
bool UIDrawList::Covers(const Vec2 corners[4], uint32_t packedColor, const Texture* texture,
                        const Material* material) const {
    if (_coverWidth <= 0 || _coverHeight <= 0 || texture || material || (packedColor >> 24) != 0xff) return false;
    if (!_clipStack.empty()) return false;
    const bool axisAligned = corners[0].y == corners[1].y && corners[2].y == corners[3].y &&
                             corners[0].x == corners[3].x && corners[1].x == corners[2].x;
    if (!axisAligned) return false;
    // Minimum and maximum let a mirrored quad pass too. For an area of 800 by 600, a quad from (0,
    // 0) to (800, 600) covers, while one starting at x = 1 does not.
    const float x0 = std::min(corners[0].x, corners[1].x), x1 = std::max(corners[0].x, corners[1].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    return x0 <= 0 && y0 <= 0 && x1 >= _coverWidth && y1 >= _coverHeight;
}

// Points the vertices at the texture's white texel, so that sampling leaves their colour alone,
// and sets the normal.x flag that marks them as solid. Callers check HasSolidTexel first.
void UIDrawList::PaintSolid(uint32_t firstVertex, uint32_t count, const Texture& texture) {
    Vec2 uv = texture.GetSolidTexel();
    for (uint32_t v = firstVertex; v < firstVertex + count; ++v) {
        _vertices[v].uv = uv;
        _vertices[v].normal = {1, 0, 0};
    }
}

// Counts everything from firstIndex and firstVertex to the ends of the arrays as the new geometry,
// so it must run right after both were filled.
void UIDrawList::Append(const Texture* texture, const Material* material, uint32_t firstIndex, uint32_t firstVertex) {
    int clip = _clipStack.empty() ? -1 : _clipStack.back();
    auto count = static_cast<uint32_t>(_indices.size()) - firstIndex;
    auto vertexCount = static_cast<uint32_t>(_vertices.size()) - firstVertex;
    if (!_items.empty()) {
        Item& last = _items.back();
        // Clips are compared by index, so equal rectangles from two PushClip calls still split the
        // items.
        bool joinable = last.material == material && last.clip == clip && last.firstIndex + last.indexCount == firstIndex;
        // Plain quads and textured ones share a draw when the texture has a white texel to use.
        if (joinable && last.texture != texture) {
            if (!texture && last.texture && last.texture->HasSolidTexel()) {
                PaintSolid(firstVertex, vertexCount, *last.texture);
                texture = last.texture;
            } else if (!last.texture && texture && texture->HasSolidTexel()) {
                // The last item is wholly untextured here, so all its vertices are repainted
                // before it takes on the texture.
                PaintSolid(last.firstVertex, last.vertexCount, *texture);
                last.texture = texture;
            }
        }
        if (joinable && last.texture == texture) {
            last.indexCount += count;
            last.vertexCount += vertexCount;
            return;
        }
    }
    _items.push_back({texture, material, firstIndex, count, clip, firstVertex, vertexCount});
}

void UIDrawList::AddQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color, const Texture* texture,
                         const Material* material) {
    uint32_t packed = PackColor(color);
    if (Invisible(packed) || ClearMaterial(material) || ClippedAway(corners, 4)) return;
    auto base = static_cast<uint32_t>(_vertices.size());
    auto first = static_cast<uint32_t>(_indices.size());
    if (Covers(corners, packed, texture, material)) {
        // A later cover replaces an earlier one. Joining items does not disturb this position,
        // since Append leaves the indices where they are.
        _coverStart = first;
        _covered = true;
        _coverColor = packed;
    }
    Vec3 flag{texture ? 0.0f : 1.0f, 0, 0};
    for (int i = 0; i < 4; ++i) _vertices.push_back({{corners[i].x, corners[i].y, 0}, flag, uvs[i], packed});
    // Two triangles share the diagonal from corner 0 to corner 2: base 8 gives 8, 9, 10 and 8, 10,
    // 11.
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    Append(texture, material, first, base);
}

void UIDrawList::AddRect(PixelRect rect, Color color, const Texture* texture, Vec2 uvMin, Vec2 uvMax,
                         const Material* material) {
    const Vec2 corners[4] = {{rect.x, rect.y},
                             {rect.x + rect.width, rect.y},
                             {rect.x + rect.width, rect.y + rect.height},
                             {rect.x, rect.y + rect.height}};
    // The bottom corners take uvMax.y, because v grows downwards while screen y grows upwards.
    const Vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    AddQuad(corners, uvs, color, texture, material);
}

void UIDrawList::AddTriangles(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                              const Texture* texture, const Material* material) {
    if (indexCount == 0 || ClearMaterial(material)) return;
    if (std::all_of(vertices, vertices + vertexCount, [](const Vertex& v) { return Invisible(v.color); })) return;
    auto base = static_cast<uint32_t>(_vertices.size());
    auto first = static_cast<uint32_t>(_indices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    for (size_t v = base; v < _vertices.size(); ++v) _vertices[v].normal = {texture ? 0.0f : 1.0f, 0, 0};
    // Incoming indices count from the caller's first vertex: with base 100, index 2 becomes 102.
    for (size_t i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
    Append(texture, material, first, base);
}

void UIDrawList::PushClip(PixelRect rect) {
    if (!_clipStack.empty()) {
        const PixelRect& outer = _clips[static_cast<size_t>(_clipStack.back())];
        float x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
        float x1 = std::min(rect.x + rect.width, outer.x + outer.width);
        float y1 = std::min(rect.y + rect.height, outer.y + outer.height);
        // Rectangles that do not meet give a zero size, not a negative one. Inside an outer clip
        // of {0, 0, 100, 100}, {80, 50, 40, 20} becomes {80, 50, 20, 20}.
        rect = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    _clips.push_back(rect);
    _clipStack.push_back(static_cast<int>(_clips.size()) - 1);
}

void UIDrawList::PopClip() {
    // The rectangle stays in _clips, where items already added refer to it. A pop on an empty
    // stack does nothing.
    if (!_clipStack.empty()) _clipStack.pop_back();
}

}  // namespace engine
