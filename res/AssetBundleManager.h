#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/singleton/Singleton.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/scene/Routine.h"
#include "res/AssetBundleUnit.h"
#include "res/ResHelper.h"

namespace BaseFramework {

/// Loads encrypted asset bundles by name from the streaming-assets folder, decrypts them in
/// memory (RijndaelCryptUtil, key M_KEY), hands them out as AssetBundleUnit, loads the bundles
/// each depends on according to the build's manifest (the bundle "StreamingAssets" holding
/// "assetbundlemanifest"), counts references and unloads a bundle when its last one is given
/// back. Every load request adds one reference to the bundle and to each bundle of its
/// dependency list; every release takes one from each cached dependency and from the unit.
/// ResHelper's bundle side. Main thread only.
class AssetBundleManager final : public Singleton<AssetBundleManager>, public IAssetBundleSource {
public:
    static constexpr const char* TAG = "AssetBundleManager";
    static constexpr const char* MANIFEST_BUNDLE = "StreamingAssets";
    static constexpr const char* MANIFEST_ASSET = "assetbundlemanifest";

    /// Loads the manifest, then gives its bundle back (the manifest stays known).
    void OnInit() override;
    /// Forgets the manifest and gives every cached unit back once.
    void Dispose() override;

    /// The unit of bundle `name` (loaded now with its dependencies, or from the cache), or nullptr.
    AssetBundleUnit* Load(const std::string& name) override;
    /// The unit delivered to `loadAction`: at once when cached, else once it and its dependencies
    /// are loaded on later frames; not called when the bundle cannot be loaded.
    void LoadAsync(const std::string& name, std::function<void(AssetBundleUnit*)> loadAction) override;
    /// The routine that loads one bundle in the background and caches it; a root bundle also
    /// gets its dependency list. (`isRoot` has no default: Load(name) is the synchronous load.)
    engine::Routine Load(std::string assetBundleName, bool isRoot);
    /// The cached unit of that name, or nullptr.
    AssetBundleUnit* GetFormCache(const std::string& name);
    /// Every bundle the manifest says `name` needs, or nothing while no manifest is loaded.
    std::optional<std::vector<std::string>> GetDependencies(const std::string& name) const;
    /// Gives one reference back (and one of each cached dependency); unloads at 0.
    void Release(AssetBundleUnit* bundleUnit, bool unloadAllLoadedObjects);
    void Release(const std::string& name, bool unloadAllLoadedObjects = false);
    /// Takes the unit out of the cache, unloads its bundle and resets it.
    void Unload(AssetBundleUnit* assetBundleUnit, bool unloadAllLoadedObjects);
    /// Writes every cached bundle with its count as one info line.
    void ExportCurrentMessage();
    /// True while a manifest is known.
    bool HasManifest() const { return _assetBundleManifest != nullptr; }

    // The rest of ResHelper's bundle side.
    void Release(AssetBundleUnit* unit) override { Release(unit, false); }
    std::string GetName(const AssetBundleUnit& unit) override { return unit.name(); }
    bool HasBundle(const AssetBundleUnit& unit) override { return unit.assetBundle() != nullptr; }
    engine::Asset* LoadAsset(AssetBundleUnit& unit, std::type_index type, const std::string& name) override;
    std::shared_ptr<BundleAssetRequest> LoadAssetAsync(AssetBundleUnit& unit, std::type_index type,
                                                       const std::string& name) override;

private:
    friend class Singleton<AssetBundleManager>;
    AssetBundleManager() = default;

    /// The decrypted bytes of the bundle file, or nothing with the reason.
    std::optional<std::string> ReadBundle(const std::string& name, std::string& error, bool& empty) const;
    void Adopt(engine::AssetBundle& bundle);
    engine::Routine LoadAll(std::vector<std::string> names);

    std::recursive_mutex _obj;
    std::unique_ptr<engine::AssetBundleManifest> _assetBundleManifest;
    std::vector<std::pair<std::string, std::unique_ptr<AssetBundleUnit>>> _caches;
    // Units given back for good: kept (reset) so that pointers callers still hold stay valid.
    std::vector<std::unique_ptr<AssetBundleUnit>> _retired;
    // Names whose background load failed and said so, until the waiting chain has seen it.
    std::vector<std::string> _reported;
};

}  // namespace BaseFramework
