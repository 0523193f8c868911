#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Math.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"
#include "engine/math/Rect.h"

namespace engine {

class Texture;

/// A picture for the UI: a region of a texture (or atlas page), with a border for 9-slicing and
/// a pivot. Shared (immutable once made) by the images that show it.
class Sprite {
public:
    /// The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});

    std::string name;                  ///< its name in its atlas
    std::shared_ptr<Texture> texture;  ///< the picture or atlas page
    Rect rect;                  ///< pixels in the texture, x from the left, y from the top edge
    Vec4 border;                ///< 9-slice insets in pixels: left, bottom, right, top
    Vec2 pivot{0.5f, 0.5f};     ///< fraction of the rectangle

    /// Pixel width and height (an image's native size).
    Vec2 Size() const { return rect.Size(); }
    /// Texture coordinates of the rectangle's top-left and bottom-right corners (v grows down).
    Vec2 UVMin() const;
    Vec2 UVMax() const;  ///< see UVMin
};

/// A single picture file used as a sprite ("Textures/Logo" → Textures/Logo.png).
class SpriteAsset final : public Asset {
public:
    std::shared_ptr<Sprite> sprite;  ///< the whole picture
};

/// Named sprites on one atlas page: "SpriteAtlas/MainUIAtlas" reads SpriteAtlas/MainUIAtlas.json
/// and the picture next to it (SpriteAtlas/MainUIAtlas.png unless the JSON names another):
///   {"texture": "MainUIAtlas.png"?,
///    "sprites": [{"name": "btn13", "rect": [x, y, w, h], "border": [l, b, r, t]?, "pivot": [x, y]?}]}
/// Rectangles are pixels with y from the picture's top edge.
class SpriteAtlas final : public Asset {
public:
    std::shared_ptr<Texture> texture;  ///< the page all its sprites are on

    /// The sprite of that name, or nullptr.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    /// Every sprite, in the order of the description.
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
    /// Adds a sprite (loaders and tools).
    void Add(std::shared_ptr<Sprite> sprite);

    /// Reads the atlas description; `texture` is already loaded. Throws ContentError.
    static std::unique_ptr<SpriteAtlas> Parse(const nlohmann::json& json, std::shared_ptr<Texture> texture,
                                              LoadContext& ctx);

private:
    std::vector<std::shared_ptr<Sprite>> _sprites;
    std::unordered_map<std::string, size_t> _byName;
};

/// Registers the sprite and sprite-atlas loaders (once per process).
void RegisterSpriteLoaders();

/// A sprite field: "SpriteAtlas/MainUIAtlas:btn13" (an atlas sprite), "Textures/Logo" (a
/// whole picture), or null.
template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<Sprite>& out, LoadContext& ctx, std::string_view field);
    static void Copy(const std::shared_ptr<Sprite>& src, std::shared_ptr<Sprite>& dst, const CloneContext&) {
        dst = src;
    }
};

}  // namespace engine
