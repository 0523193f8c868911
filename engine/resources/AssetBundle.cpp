/*
 * Opens an archive from memory as a resource database of its own and loads assets from it, at once
 * or through polled requests. LoadFromMemory gives the files to a private Resources whose fallback
 * is FromDependencies, which searches the bundles that _lookup finds. Asset requests hold a weak
 * pointer to _self, a shared cell with the bundle's address; Unload and the destructor null it, so
 * a late poll doesn't reach a dead or unloaded bundle.
 */
#include "engine/resources/AssetBundle.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/BundleArchive.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

// --- requests ---------------------------------------------------------------------------------
// Both requests do their work when first polled on a frame after the one that made them, so a
// caller that waits always resumes on a later frame, as with any asynchronous load.

AssetBundleRequest::AssetBundleRequest(std::weak_ptr<AssetBundle*> bundle, std::type_index type, std::string name,
                                       int frame)
    : _bundle(std::move(bundle)), _type(type), _name(std::move(name)), _frame(frame) {}

bool AssetBundleRequest::KeepWaiting() {
    if (_done) return false;
    World* world = World::CurrentOrNull();
    // A request made on frame 10 still waits when polled on frame 10 and loads on frame 11. With
    // no current world there is no clock to compare, so it loads at once.
    if (world && world->GetClock().frameCount <= _frame) return true;
    // Set before loading, so the request counts as finished even when the load fails, and later
    // polls don't repeat it.
    _done = true;
    auto bundle = _bundle.lock();
    // The lock fails once the bundle is destroyed; the inner null covers one that is unloaded but
    // still alive.
    if (bundle && *bundle) {
        try {
            _result = (*bundle)->LoadAsset(_type, _name);
        } catch (const ContentError& e) {
            // The waiting routine must not see the throw; the error still names its file.
            EngineLog::Error(std::string("[AssetBundle] ") + e.what());
        }
    }
    return false;
}

AssetBundleCreateRequest::AssetBundleCreateRequest(World& world, std::string bytes, std::string name)
    : _world(world), _bytes(std::move(bytes)), _name(std::move(name)), _frame(world.GetClock().frameCount) {}

// The world is held by reference and must outlive the request. A failed read also ends the wait,
// leaving a null bundle and the reason in _error.
bool AssetBundleCreateRequest::KeepWaiting() {
    if (_done) return false;
    if (_world.GetClock().frameCount <= _frame) return true;
    _done = true;
    _bundle = AssetBundle::LoadFromMemory(_world, _bytes, _error);
    _bytes.clear();
    _bytes.shrink_to_fit();
    return false;
}

// --- the bundle -------------------------------------------------------------------------------

AssetBundle::AssetBundle(World& world)
    : _world(world), _resources(std::make_unique<Resources>(world)), _self(std::make_shared<AssetBundle*>(this)) {}

// The world may already be gone when the last owner lets go (a process-wide manager at exit),
// so the destructor leaves any prototype trees to the world and touches nothing of it.
AssetBundle::~AssetBundle() { *_self = nullptr; }

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(World& world, std::string_view bytes, std::string& error) {
    AssetBundleManifest::RegisterLoader();
    auto archive = BundleArchive::Read(bytes, error);
    if (!archive) return nullptr;
    std::unique_ptr<AssetBundle> bundle(new AssetBundle(world));
    bundle->_name = std::move(archive->name);
    bundle->_dependencies = std::move(archive->dependencies);
    auto files = std::make_shared<Resources::FileTable>();
    for (auto& [path, data] : archive->files) {
        bundle->_fileNames.push_back(path);
        (*files)[path] = std::move(data);
    }
    bundle->_resources->SetFileTable(std::move(files));
    // The fallback can hold a plain pointer because the bundle owns _resources and can't be copied
    // or moved, so its address stays the same.
    AssetBundle* raw = bundle.get();
    bundle->_resources->SetFallback([raw](std::type_index type, std::string_view path) {
        return raw->FromDependencies(type, path);
    });
    return bundle;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromMemoryAsync(World& world, std::string bytes,
                                                                           std::string name) {
    return std::make_shared<AssetBundleCreateRequest>(world, std::move(bytes), std::move(name));
}

bool AssetBundle::Contains(std::string_view path) const {
    for (const std::string& f : _fileNames) {
        if (f == path) return true;
        // "ui/icon" matches "ui/icon.png", but not "ui/icons.png", where no dot follows, nor
        // "ui/icon.d/a.png", where a slash comes later. The size test comes first so that the
        // index is in range.
        if (f.size() > path.size() && f.starts_with(path) && f[path.size()] == '.' &&
            f.find('/', path.size()) == std::string::npos)
            return true;
    }
    return false;
}

Asset* AssetBundle::LoadAsset(std::type_index type, std::string_view path) {
    if (_unloaded) {
        EngineLog::Warning("[AssetBundle] '" + std::string(path) + "' asked of the unloaded bundle '" + _name + "'");
        return nullptr;
    }
    Asset* asset = _resources->LoadAs(type, path);
    if (!asset)
        EngineLog::Warning("[AssetBundle] no asset '" + std::string(path) + "' of the kind asked for in bundle '" + _name +
                           "' or its dependencies");
    return asset;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::type_index type, std::string_view path) {
    // Passes the cell rather than the bundle, so a pending request doesn't keep the bundle alive.
    return std::make_shared<AssetBundleRequest>(_self, type, std::string(path), _world.GetClock().frameCount);
}

// Tries the direct dependencies in archive order and takes the first hit. Without a lookup from
// the owner nothing is found.
Asset* AssetBundle::FromDependencies(std::type_index type, std::string_view path) {
    // A dependency cycle in a hand-made archive would otherwise recurse without end.
    if (_resolving || !_lookup) return nullptr;
    _resolving = true;
    Asset* found = nullptr;
    for (const std::string& name : _dependencies) {
        AssetBundle* dependency = _lookup(name);
        if (!dependency || dependency->_unloaded) continue;
        // Asks the dependency's database directly, so a miss here doesn't log LoadAsset's warning,
        // and that bundle's own fallback can search further down. If A depends on B and B on A,
        // the second entry into A returns nullptr.
        if ((found = dependency->_resources->LoadAs(type, path))) break;
    }
    _resolving = false;
    return found;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // The first call decides what happens to the loaded assets; a later call with the other choice
    // changes nothing.
    if (_unloaded) return;
    _unloaded = true;
    *_self = nullptr;
    // Moved assets take the bundle's name as a prefix: "ui/icon" from bundle "hud" becomes
    // "hud:ui/icon".
    if (unloadAllLoadedObjects)
        _resources->DestroyLoaded();
    else
        _resources->MoveLoadedTo(_world.GetResources(), _name + ":");
    // Swapping in an empty table lets go of this bundle's share of the file bytes. With the names
    // cleared as well, Contains answers false, while the bundle's name and dependency list remain.
    _resources->SetFileTable(std::make_shared<Resources::FileTable>());
    _fileNames.clear();
}

}  // namespace engine
