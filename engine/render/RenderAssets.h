#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

/// A picture file from content ("Textures/Stone" → Textures/Stone.png).
class TextureAsset final : public Asset {
public:
    std::shared_ptr<Texture> texture;
};

/// A material file from content ("Shader/Gray" → Shader/Gray.mat or .json):
///   {"shader": "Lit", "color": "#RRGGBB", "texture": "Textures/X",
///    "floats": {"_Factor1": 5}, "colors": {"_EmissionColor": [r, g, b]}, "vectors": {...},
///    "textures": {"_Mask": "Textures/Y"}, "textureScale": [x, y], "textureOffset": [x, y],
///    "blend": "Opaque" | "Alpha" | "Additive", "cull": "Back" | "Front" | "Off",
///    "zWrite": bool, "zTest": bool, "renderQueue": n}
class MaterialAsset final : public Asset {
public:
    std::shared_ptr<Material> material;
};

/// Registers the texture and material loaders with the resource database (once per process).
void RegisterRenderAssetLoaders();

/// Builds a material from its JSON description; throws ContentError with the context's path.
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& json, LoadContext& ctx, std::string_view field);

/// A material field: a content path of a material file, or the material written in place.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<Material>& out, LoadContext& ctx, std::string_view field);
    static void Copy(const std::shared_ptr<Material>& src, std::shared_ptr<Material>& dst, const CloneContext&) {
        dst = src;  // materials are shared, as content authors expect; copy one to change it alone
    }
};

/// A texture field: the content path of a picture.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static void Load(const nlohmann::json& j, std::shared_ptr<Texture>& out, LoadContext& ctx, std::string_view field);
    static void Copy(const std::shared_ptr<Texture>& src, std::shared_ptr<Texture>& dst, const CloneContext&) {
        dst = src;
    }
};

}  // namespace engine
