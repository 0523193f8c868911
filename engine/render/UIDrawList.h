#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Material;
class Texture;

/// A rectangle in screen pixels, origin at the bottom-left corner.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The UI of one frame, in the order it is to be drawn (later items cover earlier ones). The UI
/// toolkit fills it in hierarchy order; consecutive items with the same texture, material and
/// clip rectangle are drawn in one call, and untextured items join a neighbour whose texture has
/// a solid texel (glyph atlases, sprite atlases). Items that cannot change a pixel (clear in their
/// colour or their material's "_Color", or wholly outside their clip rectangle) are left out. Coordinates are screen pixels, origin bottom-left.
class UIDrawList {
public:
    struct Item {
        const Texture* texture;    ///< nullptr: white
        const Material* material;  ///< nullptr: the default UI material
        uint32_t firstIndex;
        uint32_t indexCount;
        int clip;                  ///< index into Clips(), or -1
        uint32_t firstVertex;
        uint32_t vertexCount;
    };

    void Clear();
    /// The area (pixels, origin bottom-left) that a plain opaque rectangle must span to hide what
    /// is drawn before it; zero (the default) tracks no such cover. Kept across Clear.
    void SetCoverArea(float width, float height) { _coverWidth = width; _coverHeight = height; }
    /// The first index of the last plain opaque rectangle spanning the cover area: nothing drawn
    /// before it (the world, earlier UI) shows. Zero when no item covers the area.
    uint32_t CoverStart() const { return _coverStart; }
    /// Whether an item spans the whole cover area opaquely.
    bool Covered() const { return _covered; }
    /// The packed colour (as PackColor) of the cover, whose quad is the COVER_INDICES indices from
    /// CoverStart. Meaningful only while Covered().
    uint32_t CoverColor() const { return _coverColor; }
    static constexpr uint32_t COVER_INDICES = 6;
    /// A quad given by its corners (bottom-left, bottom-right, top-right, top-left), texture
    /// coordinates for the same corners, and one colour.
    void AddQuad(const Vec2 corners[4], const Vec2 uvs[4], Color color, const Texture* texture = nullptr,
                 const Material* material = nullptr);
    /// An axis-aligned rectangle showing the texture region `uvMin` (top-left) to `uvMax`.
    void AddRect(PixelRect rect, Color color, const Texture* texture = nullptr, Vec2 uvMin = {0, 0},
                 Vec2 uvMax = {1, 1}, const Material* material = nullptr);
    /// Any triangles (filled images, rounded shapes): vertex positions in pixels (z ignored);
    /// the vertices' normals are the list's own (they flag untextured vertices).
    void AddTriangles(const Vertex* vertices, size_t vertexCount, const uint32_t* indices, size_t indexCount,
                      const Texture* texture = nullptr, const Material* material = nullptr);

    /// Items added until the matching PopClip are cut to `rect` (intersected with the enclosing clip).
    void PushClip(PixelRect rect);
    void PopClip();

    const std::vector<Item>& Items() const { return _items; }
    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const std::vector<PixelRect>& Clips() const { return _clips; }
    bool Empty() const { return _items.empty(); }

private:
    void Append(const Texture* texture, const Material* material, uint32_t firstIndex, uint32_t firstVertex);
    void PaintSolid(uint32_t firstVertex, uint32_t count, const Texture& texture);
    static bool Invisible(uint32_t packedColor);
    static bool ClearMaterial(const Material* material);
    bool ClippedAway(const Vec2* corners, size_t count) const;
    bool Covers(const Vec2 corners[4], uint32_t packedColor, const Texture* texture, const Material* material) const;
    std::vector<Item> _items;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<PixelRect> _clips;
    std::vector<int> _clipStack;
    float _coverWidth = 0, _coverHeight = 0;
    uint32_t _coverStart = 0;
    uint32_t _coverColor = 0;
    bool _covered = false;
};

}  // namespace engine
