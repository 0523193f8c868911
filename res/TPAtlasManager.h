#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace BaseFramework {

/// Sprites by atlas and sprite name, and textures of loose texture sets, with caches filled on
/// first request and emptied only by the unload operations. Main thread only.
///
/// The caches hold content paths and shared sprites/textures, never raw asset pointers, so they
/// stay valid when the resource database unloads an atlas or a new world takes over.
class TPAtlasManager {
public:
    /// Sprite `sprName` of the atlas "SpriteAtlas/" + `path`; nullptr when the atlas has no such
    /// sprite (cached, silent) or the atlas is missing (an error line at every call).
    static std::shared_ptr<engine::Sprite> GetSprite(std::string_view path, std::string_view sprName);
    /// Loads and caches the atlas at `path` (a full path, "SpriteAtlas/..."), once; a missing
    /// atlas is cached as absent.
    static void LoadAtlas(std::string_view path);
    /// Forgets the atlas at `path` and unloads it; its sprites already handed out stay cached.
    static void UnloadAtlas(std::string_view path);
    /// Unloads every cached atlas, last loaded first; sprites stay cached.
    static void UnloadAllAtlas();

    /// The texture `texName` of the set at "SpriteAtlas/" + `path` + "/" + `texName`, or nullptr.
    static std::shared_ptr<engine::Texture> GetTexture(std::string_view path, std::string_view texName);
    /// Texture name → texture for every picture at `abname`, cached on first use; nullptr (and
    /// nothing cached) when there is none.
    using TextureSet = std::unordered_map<std::string, std::shared_ptr<engine::Texture>>;
    static std::shared_ptr<const TextureSet> LoadTexture(std::string_view abname);
    /// Forgets the set at `path`, unloads its pictures and empties it (holders see it empty).
    static void UnloadTexture(std::string_view path);
    /// Unloads every cached set, last loaded first.
    static void UnloadAllTexture();

    /// Cache queries, for diagnostics and tests.
    static bool IsAtlasCached(std::string_view path);
    static bool IsSpriteCached(std::string_view spriteKey);  ///< atlas path + sprite name
    static bool IsTextureSetCached(std::string_view path);

private:
    struct AtlasEntry {
        std::string path;
        bool found = false;  // false: loading found nothing, and is not tried again
    };
    struct TextureEntry {
        std::string path;
        std::shared_ptr<TextureSet> textures;
        std::vector<std::string> assetPaths;  // what to unload
    };

    // Insertion order matters: the unload-all operations go from the last entry to the first.
    static std::vector<AtlasEntry>& AtlasMap();
    static std::unordered_map<std::string, std::shared_ptr<engine::Sprite>>& SptMap();
    static std::vector<std::unique_ptr<TextureEntry>>& PureTexMap();
    static AtlasEntry* FindAtlas(std::string_view path);
    static TextureEntry* FindTextureSet(std::string_view path);
    static void UnloadSet(TextureEntry& entry);
};

}  // namespace BaseFramework
