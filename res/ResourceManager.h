#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace BaseFramework {

/// The plain path to the engine's resource database: assets by content path (no extension,
/// "/" separated), owned and cached by the database of the current world until unloaded.
class ResourceManager {
public:
    /// The asset of kind T (an engine asset type) at `assetname`, or nullptr when there is none,
    /// no world is current, or the content is malformed (then with an error line).
    template <typename T>
    static T* LoadAsset(std::string_view assetname) {
        engine::Resources* resources = Database();
        if (!resources) return nullptr;
        try {
            return resources->Load<T>(assetname);
        } catch (const std::exception& e) {
            ReportLoadFailure(assetname, e);
            return nullptr;
        }
    }
    /// Unloads that asset from memory; the pointer is dangling afterwards. Nothing for nullptr.
    template <typename T>
    static void UnloadAsset(T* asset) {
        if (asset) UnloadAsset<T>(std::string(asset->path));
    }
    /// Unloads the asset of kind T cached under `assetname`, if any.
    template <typename T>
    static void UnloadAsset(const std::string& assetname) {
        if (engine::Resources* resources = Database()) resources->Unload<T>(assetname);
    }
    /// Every picture at `path`: the picture file itself, or every picture in the folder and its
    /// sub-folders, in path order. Empty when there is none.
    static std::vector<engine::TextureAsset*> LoadAllTextures(std::string_view path);

private:
    static engine::Resources* Database();
    static void ReportLoadFailure(std::string_view path, const std::exception& e);
};

}  // namespace BaseFramework
