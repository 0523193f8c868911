/*
 * Finds sprites and loose textures by content path and remembers the results in three
 * function-local caches. A sprite request tries the sprite cache first, then records the atlas if
 * it is new, fetches it from ResourceManager and caches the sprite under the joined key. Texture
 * requests go through LoadTexture, which turns the pictures at a path into one shared
 * name-to-texture map. The unload operations release assets through ResourceManager and drop the
 * atlas or texture entries, while the sprite cache stays as it is.
 */
#include "res/TPAtlasManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "res/ResourceManager.h"

namespace BaseFramework {
namespace {

// GetSprite and GetTexture add this prefix themselves; the load and unload operations expect a
// path that already has it.
constexpr std::string_view ATLAS_ROOT = "SpriteAtlas/";

}  // namespace

std::vector<TPAtlasManager::AtlasEntry>& TPAtlasManager::AtlasMap() {
    static std::vector<AtlasEntry> map;
    return map;
}

std::unordered_map<std::string, std::shared_ptr<engine::Sprite>>& TPAtlasManager::SptMap() {
    static std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> map;
    return map;
}

std::vector<std::unique_ptr<TPAtlasManager::TextureEntry>>& TPAtlasManager::PureTexMap() {
    static std::vector<std::unique_ptr<TextureEntry>> map;
    return map;
}

// The pointer goes into a vector of values, so the next load or unload of an atlas may leave it
// dangling. GetSprite therefore looks the entry up again after LoadAtlas.
TPAtlasManager::AtlasEntry* TPAtlasManager::FindAtlas(std::string_view path) {
    for (AtlasEntry& e : AtlasMap())
        if (e.path == path) return &e;
    return nullptr;
}

TPAtlasManager::TextureEntry* TPAtlasManager::FindTextureSet(std::string_view path) {
    for (auto& e : PureTexMap())
        if (e->path == path) return e.get();
    return nullptr;
}

std::shared_ptr<engine::Sprite> TPAtlasManager::GetSprite(std::string_view path, std::string_view sprName) {
    // Asked for each gold text and coin: the cached case builds its key in a buffer kept from the
    // last call instead of two new strings.
    static std::string spriteKey;
    spriteKey.assign(ATLAS_ROOT).append(path).append(sprName);
    auto& sprites = SptMap();
    if (auto it = sprites.find(spriteKey); it != sprites.end()) return it->second;
    const std::string key = spriteKey;  // the loads below may ask for other sprites
    std::string atlasKey = std::string(ATLAS_ROOT) + std::string(path);
    try {
        if (!FindAtlas(atlasKey)) LoadAtlas(atlasKey);
        const AtlasEntry* entry = FindAtlas(atlasKey);
        // The database hands back its cached atlas; it reads the file again only if the atlas
        // was unloaded behind our back (or the world changed), which keeps this entry honest.
        engine::SpriteAtlas* atlas =
            entry && entry->found ? ResourceManager::LoadAsset<engine::SpriteAtlas>(atlasKey) : nullptr;
        // Thrown to reach the handler below, so a missing atlas and a failing load share one error
        // line. The sprite key is not cached on this way out, which is why the line repeats at the
        // next call.
        if (!atlas) throw std::runtime_error("no sprite atlas was found at this path");
        std::shared_ptr<engine::Sprite> sprite = atlas->GetSprite(sprName);
        sprites[key] = sprite;  // an absent sprite is cached too
        return sprite;
    } catch (const std::exception& e) {
        engine::EngineLog::Error("[TPAtlas] GetError " + atlasKey + ", " + std::string(sprName) + ", " + e.what());
        return nullptr;
    }
}

void TPAtlasManager::LoadAtlas(std::string_view path) {
    if (FindAtlas(path)) return;
    // A failed load is recorded too, so later calls stop at the check above until an unload
    // removes the entry.
    bool found = ResourceManager::LoadAsset<engine::SpriteAtlas>(path) != nullptr;
    AtlasMap().push_back({std::string(path), found});
}

void TPAtlasManager::UnloadAtlas(std::string_view path) {
    auto& map = AtlasMap();
    auto it = std::find_if(map.begin(), map.end(), [&](const AtlasEntry& e) { return e.path == path; });
    if (it == map.end()) {
        engine::EngineLog::Error("can not find " + std::string(path) + " to be unload");
        return;
    }
    // Taken out before the erase, because the path is still needed for the database call once the
    // entry has left the list.
    AtlasEntry entry = std::move(*it);
    map.erase(it);
    if (entry.found) ResourceManager::UnloadAsset<engine::SpriteAtlas>(entry.path);
}

void TPAtlasManager::UnloadAllAtlas() {
    auto& map = AtlasMap();
    for (auto it = map.rbegin(); it != map.rend(); ++it)
        if (it->found) ResourceManager::UnloadAsset<engine::SpriteAtlas>(it->path);
    map.clear();
}

std::shared_ptr<const TPAtlasManager::TextureSet> TPAtlasManager::LoadTexture(std::string_view abname) {
    if (TextureEntry* cached = FindTextureSet(abname)) return cached->textures;
    std::vector<engine::TextureAsset*> assets = ResourceManager::LoadAllTextures(abname);
    if (assets.empty()) return nullptr;
    auto entry = std::make_unique<TextureEntry>();
    entry->path = std::string(abname);
    entry->textures = std::make_shared<TextureSet>();
    for (engine::TextureAsset* asset : assets) {
        const std::string& p = asset->path;
        // For "SpriteAtlas/map/tile" this gives "tile"; without a slash rfind returns npos, npos +
        // 1 wraps to 0 and the whole path becomes the name.
        std::string name = p.substr(p.rfind('/') + 1);
        entry->textures->try_emplace(name, asset->texture);  // of two with one name, the first wins
        // Recorded even when the name was already taken, so UnloadSet releases the picture that
        // lost as well.
        entry->assetPaths.push_back(p);
    }
    PureTexMap().push_back(std::move(entry));
    return PureTexMap().back()->textures;
}

std::shared_ptr<engine::Texture> TPAtlasManager::GetTexture(std::string_view path, std::string_view texName) {
    std::string abname = std::string(ATLAS_ROOT) + std::string(path) + "/" + std::string(texName);
    std::shared_ptr<const TextureSet> set = LoadTexture(abname);
    if (!set) {
        engine::EngineLog::Error("can't load find atlas " + abname);
        return nullptr;
    }
    auto it = set->find(std::string(texName));
    return it == set->end() ? nullptr : it->second;
}

void TPAtlasManager::UnloadSet(TextureEntry& entry) {
    for (const std::string& p : entry.assetPaths) ResourceManager::UnloadAsset<engine::TextureAsset>(p);
    // Cleared in place, since callers of LoadTexture share this very map; a texture copied out of
    // it lives on through its own shared_ptr.
    entry.textures->clear();
    entry.assetPaths.clear();
}

void TPAtlasManager::UnloadTexture(std::string_view path) {
    auto& map = PureTexMap();
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return e->path == path; });
    if (it == map.end()) {
        engine::EngineLog::Error("can not find " + std::string(path) + " to be unload");
        return;
    }
    std::unique_ptr<TextureEntry> entry = std::move(*it);
    map.erase(it);
    UnloadSet(*entry);
}

void TPAtlasManager::UnloadAllTexture() {
    auto& map = PureTexMap();
    for (auto it = map.rbegin(); it != map.rend(); ++it) UnloadSet(**it);
    map.clear();
}

bool TPAtlasManager::IsAtlasCached(std::string_view path) { return FindAtlas(path) != nullptr; }

// True for a sprite cached as absent as well. The key must be spelled as GetSprite joins it:
// prefix, path and sprite name with nothing added between them.
bool TPAtlasManager::IsSpriteCached(std::string_view spriteKey) { return SptMap().count(std::string(spriteKey)) != 0; }

bool TPAtlasManager::IsTextureSetCached(std::string_view path) { return FindTextureSet(path) != nullptr; }

}  // namespace BaseFramework
