#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Routine.h"

namespace engine {

class World;
class AssetBundle;

/// An asset being loaded from a bundle: wait on it (co_await), then read Result(). It finishes
/// on a later frame than the one that asked; a bundle unloaded meanwhile gives nullptr.
class AssetBundleRequest final : public WaitInstruction {
public:
    AssetBundleRequest(std::weak_ptr<AssetBundle*> bundle, std::type_index type, std::string name, int frame);
    bool KeepWaiting() override;
    bool IsDone() const { return _done; }
    /// The loaded asset (owned by the bundle), or nullptr; meaningful once IsDone().
    Asset* Result() const { return _result; }

private:
    std::weak_ptr<AssetBundle*> _bundle;
    std::type_index _type;
    std::string _name;
    int _frame;
    bool _done = false;
    Asset* _result = nullptr;
};

/// A bundle being opened from bytes in memory; finishes on a later frame than the one that asked.
class AssetBundleCreateRequest final : public WaitInstruction {
public:
    AssetBundleCreateRequest(World& world, std::string bytes, std::string name);
    bool KeepWaiting() override;
    bool IsDone() const { return _done; }
    /// The opened bundle (the caller takes it), or nullptr with Error() saying why.
    std::unique_ptr<AssetBundle> TakeBundle() { return std::move(_bundle); }
    const std::string& Error() const { return _error; }

private:
    World& _world;
    std::string _bytes;
    std::string _name;
    int _frame;
    bool _done = false;
    std::unique_ptr<AssetBundle> _bundle;
    std::string _error;
};

/// One asset bundle opened from its archive bytes (see BundleArchive): its files serve as a
/// small resource database of their own, so it gives the same asset kinds as Resources
/// (prototypes, textures, sprites, materials, clips, fonts, text and binary assets…), by content
/// path without extension. Paths the bundle lacks are looked up in the bundles it depends on,
/// through the lookup its owner sets. Belongs to the world it was opened in; main thread only.
class AssetBundle {
public:
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    /// The bundle in `bytes`; nullptr with the reason in `error` when they are not an archive.
    static std::unique_ptr<AssetBundle> LoadFromMemory(World& world, std::string_view bytes, std::string& error);
    /// The same, answered on a later frame.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromMemoryAsync(World& world, std::string bytes, std::string name);

    /// The name written into the archive.
    const std::string& GetName() const { return _name; }
    /// The direct dependencies written into the archive.
    const std::vector<std::string>& GetDependencies() const { return _dependencies; }
    /// Every file of the bundle by content path with extension, in archive order.
    const std::vector<std::string>& GetAllAssetNames() const { return _fileNames; }
    /// True when the bundle holds a file for the content path (with or without extension).
    bool Contains(std::string_view path) const;

    /// The asset of type T at `path`, loaded on first request; nullptr with a log line if missing.
    template <typename T>
    T* LoadAsset(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(std::type_index(typeid(T)), path));
    }
    Asset* LoadAsset(std::type_index type, std::string_view path);
    /// Starts loading the asset; the request answers on a later frame.
    template <typename T>
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view path) {
        return LoadAssetAsync(std::type_index(typeid(T)), path);
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::type_index type, std::string_view path);

    /// Where dependency bundles are found by name (nullptr: absent); set by the bundle's owner.
    void SetDependencyLookup(std::function<AssetBundle*(std::string_view)> lookup) { _lookup = std::move(lookup); }

    /// Frees the archive bytes; later loads give nothing. With `unloadAllLoadedObjects` the assets
    /// already loaded are destroyed too (prototype trees freed); without, they move to the world's
    /// resource database (under "bundle name:path") and stay usable for the world's lifetime.
    void Unload(bool unloadAllLoadedObjects);
    bool IsUnloaded() const { return _unloaded; }
    /// Assets loaded from this bundle so far and still held by it.
    size_t LoadedCount() const { return _resources->CachedCount(); }

private:
    AssetBundle(World& world);
    Asset* FromDependencies(std::type_index type, std::string_view path);

    World& _world;
    std::string _name;
    std::vector<std::string> _dependencies;
    std::vector<std::string> _fileNames;
    std::unique_ptr<Resources> _resources;
    std::function<AssetBundle*(std::string_view)> _lookup;
    std::shared_ptr<AssetBundle*> _self;
    bool _unloaded = false;
    bool _resolving = false;
};

}  // namespace engine
