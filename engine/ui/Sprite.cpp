/*
 * Builds sprites from whole pictures or from JSON atlas descriptions, and resolves the sprite
 * references found in content. A field's text goes through FieldCodec::Load, which makes sure the
 * loaders are registered and asks the resource database for a SpriteAtlas or a SpriteAsset. Those
 * loaders in turn load the texture through TextureAsset, so the render loaders must be registered
 * too. Sprites hold their texture by shared pointer, and atlas sprites share one page.
 */
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/resources/ContentJson.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // The size is read before the texture is moved into the sprite; without a texture the
    // rectangle keeps its default.
    if (texture)
        sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    return sprite;
}

Vec2 Sprite::UVMin() const {
    // Without a texture there is no size to divide by, so UVMin and UVMax together span the full
    // 0..1. Otherwise pixels become fractions: x 64 on a page 256 wide gives 0.25.
    if (!texture) return {0, 0};
    return {rect.x / static_cast<float>(texture->Width()), rect.y / static_cast<float>(texture->Height())};
}

Vec2 Sprite::UVMax() const {
    if (!texture) return {1, 1};
    return {rect.XMax() / static_cast<float>(texture->Width()), rect.YMax() / static_cast<float>(texture->Height())};
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : _sprites[it->second];
}

void SpriteAtlas::Add(std::shared_ptr<Sprite> sprite) {
    // The index is the size before the push, and the name is read before the pointer is moved
    // away. The sprite must not be null. Adding a name again redirects lookups to the newer sprite
    // while both stay in the list, which is why Parse rejects duplicates first.
    _byName[sprite->name] = _sprites.size();
    _sprites.push_back(std::move(sprite));
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Parse(const nlohmann::json& json, std::shared_ptr<Texture> texture,
                                                LoadContext& ctx) {
    // The checks rely on Fail throwing: the code after each one uses the value as if the check had
    // passed.
    if (!json.is_object()) ctx.Fail("", "an atlas must be a JSON object");
    // "texture" is accepted but not read here, because the loader has already resolved it to the
    // texture passed in.
    for (auto& [key, value] : json.items())
        if (key != "texture" && key != "sprites") ctx.Fail(key, "unknown key");
    auto sprites = json.find("sprites");
    if (sprites == json.end() || !sprites->is_array()) ctx.Fail("sprites", "expected a list of sprites");
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->texture = texture;
    for (size_t i = 0; i < sprites->size(); ++i) {
        const nlohmann::json& s = (*sprites)[i];
        std::string field = "sprites[" + std::to_string(i) + "]";
        if (!s.is_object()) ctx.Fail(field, "expected an object");
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        // Tracked separately, since a rectangle left out could not be told from one given with
        // default values.
        bool hasRect = false;
        for (auto& [key, value] : s.items()) {
            std::string f = field + "." + key;
            if (key == "name") {
                FieldCodec<std::string>::Load(value, sprite->name, ctx, f);
            } else if (key == "rect") {
                Vec4 r;
                FieldCodec<Vec4>::Load(value, r, ctx, f);
                // The last two numbers are width and height, not a far corner: [10, 20, 32, 16]
                // ends at x 42 and y 36.
                sprite->rect = {r.x, r.y, r.z, r.w};
                hasRect = true;
            } else if (key == "border") {
                FieldCodec<Vec4>::Load(value, sprite->border, ctx, f);
            } else if (key == "pivot") {
                FieldCodec<Vec2>::Load(value, sprite->pivot, ctx, f);
            } else {
                ctx.Fail(f, "unknown key");
            }
        }
        if (sprite->name.empty()) ctx.Fail(field + ".name", "every sprite needs a name");
        if (!hasRect) ctx.Fail(field + ".rect", "every sprite needs a rectangle");
        // Touching the far edge is allowed: on a page 256 wide, x 224 with width 32 ends at 256
        // and passes, while x 225 fails. With no texture there is nothing to measure against.
        if (texture && (sprite->rect.x < 0 || sprite->rect.y < 0 || sprite->rect.width < 0 || sprite->rect.height < 0 ||
                        sprite->rect.XMax() > static_cast<float>(texture->Width()) ||
                        sprite->rect.YMax() > static_cast<float>(texture->Height())))
            ctx.Fail(field + ".rect", "the rectangle leaves the picture");
        if (atlas->GetSprite(sprite->name)) ctx.Fail(field + ".name", "a second sprite named '" + sprite->name + "'");
        atlas->Add(std::move(sprite));
    }
    return atlas;
}

void RegisterSpriteLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    // The loaders below load a TextureAsset, so its own loader has to exist as well.
    RegisterRenderAssetLoaders();
    Resources::RegisterLoader<SpriteAsset>({".png", ".jpg"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto* picture = request.resources.Load<TextureAsset>(request.path);
        if (!picture) return nullptr;
        auto asset = std::make_unique<SpriteAsset>();
        // Keeps the last part of the path, "Textures/Logo" giving "Logo". With no slash, rfind
        // returns npos, which wraps to 0 when 1 is added, so the whole path is the name.
        std::string name = request.path.substr(request.path.rfind('/') + 1);
        asset->sprite = Sprite::FromTexture(picture->texture, name);
        return asset;
    });
    Resources::RegisterLoader<SpriteAtlas>({".json"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto text = request.resources.ReadFile(request.path + ".json");
        // A missing description yields null, so the caller can report it against its own field; a
        // faulty one fails through ctx with this file's path.
        if (!text) return nullptr;
        LoadContext ctx;
        ctx.file = request.path;
        ctx.resources = &request.resources;
        nlohmann::json json = ParseContentJson(*text, ctx);
        // The picture sits beside the description; "texture" names it relative to that folder.
        std::string picturePath = request.path;
        // For "SpriteAtlas/MainUIAtlas" with "Page.png", the extension is cut and the folder put
        // in front, giving "SpriteAtlas/Page". Without the key, the picture has the description's
        // own path.
        if (auto t = json.find("texture"); t != json.end()) {
            if (!t->is_string()) ctx.Fail("texture", "expected a file name");
            std::string file = t->get<std::string>();
            if (auto dot = file.rfind('.'); dot != std::string::npos) file.resize(dot);
            auto slash = request.path.rfind('/');
            picturePath = (slash == std::string::npos ? std::string() : request.path.substr(0, slash + 1)) + file;
        }
        auto* picture = request.resources.Load<TextureAsset>(picturePath);
        if (!picture) ctx.Fail("texture", "no picture at '" + picturePath + "'");
        return SpriteAtlas::Parse(json, picture->texture, ctx);
    });
}

void FieldCodec<std::shared_ptr<Sprite>>::Load(const nlohmann::json& j, std::shared_ptr<Sprite>& out,
                                                LoadContext& ctx, std::string_view field) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) detail::FieldFail(ctx, field, "expected \"Atlas/Path:sprite\" or a picture path");
    if (!ctx.resources) detail::FieldFail(ctx, field, "no resource database to load sprites from");
    // Done on first use, so the Load calls below find the loaders.
    RegisterSpriteLoaders();
    std::string text = j.get<std::string>();
    // The first colon separates atlas from sprite, so a sprite name may contain further colons but
    // an atlas path may not. Text without a colon is a picture path.
    if (auto colon = text.find(':'); colon != std::string::npos) {
        std::string atlasPath = text.substr(0, colon);
        std::string name = text.substr(colon + 1);
        auto* atlas = ctx.resources->Load<SpriteAtlas>(atlasPath);
        if (!atlas) detail::FieldFail(ctx, field, "no sprite atlas at '" + atlasPath + "'");
        out = atlas->GetSprite(name);
        if (!out) detail::FieldFail(ctx, field, "the atlas '" + atlasPath + "' has no sprite '" + name + "'");
        return;
    }
    auto* asset = ctx.resources->Load<SpriteAsset>(text);
    if (!asset) detail::FieldFail(ctx, field, "no picture at '" + text + "'");
    out = asset->sprite;
}

}  // namespace engine
