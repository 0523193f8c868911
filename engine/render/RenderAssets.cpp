/*
 * Turns content JSON and picture files into shared Texture and Material objects.
 * RegisterRenderAssetLoaders gives the resource database one loader for pictures and one for
 * material files, and must run before content can name either by path. Material files and
 * materials written in place in a component's field both end in ParseMaterial, so they accept the
 * same keys. A texture named inside a material goes back through the database held by the
 * LoadContext, so loading a material can load pictures on the way. Wrong values are reported
 * through detail::FieldFail with the dotted path of the field, while a file that cannot be read
 * gives a null asset.
 */
#include "engine/render/RenderAssets.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ContentJson.h"

namespace engine {
namespace {

// Null is a valid value and means no texture; anything else must be a path that loads. The result
// shares ownership with the asset, so a change made through it shows wherever that texture is
// used.
std::shared_ptr<Texture> LoadTexture(LoadContext& ctx, const nlohmann::json& j, std::string_view field) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) detail::FieldFail(ctx, field, "expected the content path of a picture");
    if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load textures from");
    auto* asset = ctx.resources->Load<TextureAsset>(j.get<std::string>());
    if (!asset) detail::FieldFail(ctx, field, "no picture at '" + j.get<std::string>() + "'");
    return asset->texture;
}

// Matching is exact, including case. A value that is not a string falls through to the same error
// as an unknown name, which for "blend" reads "expected one of Opaque, Alpha, Additive". There is
// no return after the failure, so this relies on FieldFail throwing.
template <typename E, size_t N>
E ParseName(LoadContext& ctx, const nlohmann::json& j, std::string_view field, const std::pair<const char*, E> (&names)[N]) {
    if (j.is_string()) {
        for (auto& [n, v] : names)
            if (j.get<std::string>() == n) return v;
    }
    std::string allowed;
    for (auto& [n, v] : names) allowed += std::string(allowed.empty() ? "" : ", ") + n;
    detail::FieldFail(ctx, field, "expected one of " + allowed);
}

// A pixel file that does not read whole is passed over for the picture it was made from.
Image LoadImage(const AssetLoadRequest& request) {
    auto bytes = request.Read();
    if (!bytes) return {};
    if (request.file.extension() == Image::PIXEL_FILE_EXTENSION) {
        Image image = Image::FromPixelFile(*bytes, request.path);
        if (!image.Empty()) return image;
        static const std::vector<std::string> PICTURES = {".png", ".jpg"};
        // The lookup is given picture extensions only, so that it does not come back with the
        // pixel file that just failed.
        const auto picture = request.resources.Resolve(request.path, PICTURES);
        if (!picture) return {};
        bytes = request.resources.ReadResolved(*picture);
        if (!bytes) return {};
    }
    // By now the bytes are either the picture first requested or the one found in place of a
    // broken pixel file.
    return Image::Decode(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), request.path);
}

}  // namespace

// Builds a new material on each call. The shader name is read ahead of the loop because the
// constructor needs it; without one the material uses "Lit". Keys left out keep the values the
// Material constructor gave them.
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& j, LoadContext& ctx, std::string_view field) {
    if (!j.is_object()) detail::FieldFail(ctx, field, "expected a material object");
    std::string shader = "Lit";
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) detail::FieldFail(ctx, std::string(field) + ".shader", "expected a shader name");
        shader = it->get<std::string>();
    }
    auto material = std::make_shared<Material>(shader);
    material->name = ctx.file;
    // Error paths: with field "material" the key "color" becomes "material.color", and with an
    // empty field, as for a material file, just "color".
    auto sub = [&](const char* key) { return std::string(field).empty() ? std::string(key) : std::string(field) + "." + key; };
    for (auto& [key, value] : j.items()) {
        std::string f = sub(key.c_str());
        if (key == "shader") {
            continue;
        } else if (key == "color") {
            Color c;
            FieldCodec<Color>::Load(value, c, ctx, f);
            material->SetMainColor(c);
        } else if (key == "texture") {
            material->SetMainTexture(LoadTexture(ctx, value, f));
        } else if (key == "floats" || key == "colors" || key == "vectors" || key == "textures") {
            if (!value.is_object()) detail::FieldFail(ctx, f, "expected an object of named values");
            // Names in these groups go to the material as written; they are not compared here with
            // what the shader declares.
            for (auto& [name, v] : value.items()) {
                std::string vf = f + "." + name;
                if (key == "floats") {
                    float x = 0;
                    FieldCodec<float>::Load(v, x, ctx, vf);
                    material->SetFloat(name, x);
                } else if (key == "colors") {
                    Color c;
                    FieldCodec<Color>::Load(v, c, ctx, vf);
                    material->SetColor(name, c);
                } else if (key == "vectors") {
                    Vec4 x;
                    FieldCodec<Vec4>::Load(v, x, ctx, vf);
                    material->SetVector(name, x);
                } else {
                    material->SetTexture(name, LoadTexture(ctx, v, vf));
                }
            }
        } else if (key == "textureScale" || key == "textureOffset") {
            Vec2 v;
            FieldCodec<Vec2>::Load(value, v, ctx, f);
            if (key == "textureScale")
                material->SetMainTextureScale(v);
            else
                material->SetMainTextureOffset(v);
        } else if (key == "blend") {
            static constexpr std::pair<const char*, BlendMode> NAMES[] = {
                {"Opaque", BlendMode::Opaque}, {"Alpha", BlendMode::Alpha}, {"Additive", BlendMode::Additive}};
            material->blend = ParseName(ctx, value, f, NAMES);
            // A blended material moves to the transparent queue unless the content sets
            // "renderQueue" itself. Testing for the key, rather than for a value already stored,
            // makes the result independent of the order in which the keys are visited.
            if (material->blend != BlendMode::Opaque && !j.contains("renderQueue"))
                material->renderQueue = RENDER_QUEUE_TRANSPARENT;
        } else if (key == "cull") {
            static constexpr std::pair<const char*, CullMode> NAMES[] = {
                {"Back", CullMode::Back}, {"Front", CullMode::Front}, {"Off", CullMode::Off}};
            material->cull = ParseName(ctx, value, f, NAMES);
        } else if (key == "zWrite") {
            FieldCodec<bool>::Load(value, material->zWrite, ctx, f);
        } else if (key == "zTest") {
            FieldCodec<bool>::Load(value, material->zTest, ctx, f);
        } else if (key == "renderQueue") {
            FieldCodec<int>::Load(value, material->renderQueue, ctx, f);
        } else {
            // A misspelt key stops the load instead of being silently ignored.
            detail::FieldFail(ctx, f, "unknown material field");
        }
    }
    return material;
}

// An object yields a material belonging to this field alone, while a path yields the asset's own
// material, so editing that one affects its other users too. Only the path form needs a resource
// database here, though textures named inside an object need one as well.
void FieldCodec<std::shared_ptr<Material>>::Load(const nlohmann::json& j, std::shared_ptr<Material>& out,
                                                  LoadContext& ctx, std::string_view field) {
    if (j.is_null()) {
        out.reset();
    } else if (j.is_object()) {
        out = ParseMaterial(j, ctx, field);
    } else if (j.is_string()) {
        if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load materials from");
        auto* asset = ctx.resources->Load<MaterialAsset>(j.get<std::string>());
        if (!asset) detail::FieldFail(ctx, field, "no material at '" + j.get<std::string>() + "'");
        out = asset->material;
    } else {
        detail::FieldFail(ctx, field, "expected a material path or a material object");
    }
}

void FieldCodec<std::shared_ptr<Texture>>::Load(const nlohmann::json& j, std::shared_ptr<Texture>& out,
                                                 LoadContext& ctx, std::string_view field) {
    out = LoadTexture(ctx, j, field);
}

void RegisterRenderAssetLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    // A pixel file built beside a picture is taken first: it loads without decoding.
    Resources::RegisterLoader<TextureAsset>({Image::PIXEL_FILE_EXTENSION, ".png", ".jpg"},
                                            [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        Image image = LoadImage(request);
        // An empty image means neither the pixel file nor a picture could be used, so no asset is
        // made.
        if (image.Empty()) return nullptr;
        auto texture = std::make_shared<Texture>(std::move(image));
        texture->name = request.path;
        auto asset = std::make_unique<TextureAsset>();
        asset->texture = std::move(texture);
        return asset;
    });
    // Unreadable files return null, but a readable file with a bad field throws out of
    // ParseMaterial.
    Resources::RegisterLoader<MaterialAsset>({".mat", ".json"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto text = request.Read();
        if (!text) return nullptr;
        LoadContext ctx;
        ctx.file = request.path;
        // Lets the material's texture paths load from the same database; without it LoadTexture
        // would reject each of them.
        ctx.resources = &request.resources;
        nlohmann::json json = ParseContentJson(*text, ctx);
        auto asset = std::make_unique<MaterialAsset>();
        asset->material = ParseMaterial(json, ctx, "");
        asset->material->name = request.path;
        return asset;
    });
}

}  // namespace engine
