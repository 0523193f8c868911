/*
 * Turns bundle names into shared, counted units: a file is read and decrypted, opened as an engine
 * bundle, given a lookup into its dependencies and kept in _caches. The blocking Load recurses
 * through the dependency list, while LoadAsync runs one routine per bundle in sequence and
 * delivers the unit in the last step of the task chain. Release walks the dependency list again
 * and lets Unload take a unit out of the cache when its count runs out. OnInit has to come before
 * other loads, because dependencies are unknown until the manifest is there.
 */
#include "res/AssetBundleManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/log/Log.h"
#include "core/task/CoroutineTask.h"
#include "core/task/TaskHelper.h"
#include "engine/core/Application.h"
#include "engine/resources/BundleArchive.h"
#include "engine/scene/World.h"
#include "res/RijndaelCryptUtil.h"

namespace BaseFramework {
namespace {

// Adapts the engine's asset request to what ResHelper waits on.
class BundleRequest final : public BundleAssetRequest {
public:
    explicit BundleRequest(std::shared_ptr<engine::AssetBundleRequest> request) : _request(std::move(request)) {}
    bool KeepWaiting() override { return _request->KeepWaiting(); }
    engine::Asset* Result() override { return _request->Result(); }

private:
    std::shared_ptr<engine::AssetBundleRequest> _request;
};

}  // namespace

void AssetBundleManager::OnInit() {
    _caches.clear();
    // On a first start no manifest is known yet, so this bundle itself is loaded without
    // dependencies.
    AssetBundleUnit* unit = Load(MANIFEST_BUNDLE);
    if (!unit) return;  // Load said why; bundles then load without dependencies
    if (auto* manifest = unit->assetBundle()->LoadAsset<engine::AssetBundleManifest>(MANIFEST_ASSET)) {
        // A copy of our own: the unit's assets go with it, and the manifest must outlive it.
        _assetBundleManifest = std::make_unique<engine::AssetBundleManifest>(*manifest);
    }
    Release(unit, false);
}

void AssetBundleManager::Dispose() {
    Singleton<AssetBundleManager>::Dispose();
    _assetBundleManifest.reset();
    // Release can erase from _caches, so the loop below runs over copied pointers. A unit already
    // unloaded as another's dependency is still a valid pointer, since Unload moves it to
    // _retired.
    std::vector<AssetBundleUnit*> units;
    for (auto& [name, unit] : _caches) units.push_back(unit.get());
    for (AssetBundleUnit* unit : units) Release(unit, false);
    _caches.clear();
}

AssetBundleUnit* AssetBundleManager::GetFormCache(const std::string& name) {
    // Callers may keep the pointer while _caches grows: the unique_ptr moves, the unit does not.
    for (auto& [key, unit] : _caches)
        if (key == name) return unit.get();
    return nullptr;
}

std::optional<std::vector<std::string>> AssetBundleManager::GetDependencies(const std::string& name) const {
    if (!_assetBundleManifest) return std::nullopt;
    return _assetBundleManifest->GetAllDependencies(name);
}

// Failure comes in two kinds: a file of no bytes sets `empty` and leaves `error` untouched,
// anything else fills `error`. Callers choose their log text by that.
std::optional<std::string> AssetBundleManager::ReadBundle(const std::string& name, std::string& error,
                                                          bool& empty) const {
    empty = false;
    // The name comes from callers and the manifest; it must not lead out of the folder.
    if (!engine::BundleArchive::IsSafeName(name)) {
        error = "not a bundle name";
        return std::nullopt;
    }
    // Joining an absolute name would discard the folder, so the name check has to come first.
    std::filesystem::path file = std::filesystem::path(engine::Application::streamingAssetsPath()) / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = std::move(bytes).str();
    if (data.empty()) {
        empty = true;
        return std::nullopt;
    }
    std::string reason;
    auto plain = RijndaelCryptUtil::TryDecrypt(data, "", reason);
    if (!plain) error = "cannot decrypt: " + reason;
    return plain;
}

// The lookup captures this, so an adopted bundle must not search for assets after the manager is
// gone. A dependency that is not cached yields null.
void AssetBundleManager::Adopt(engine::AssetBundle& bundle) {
    // Assets a bundle lacks are looked up in its dependencies, as cached when they are asked for.
    bundle.SetDependencyLookup([this](std::string_view name) -> engine::AssetBundle* {
        AssetBundleUnit* unit = GetFormCache(std::string(name));
        return unit ? unit->assetBundle() : nullptr;
    });
}

// Each path to a bundle counts. Suppose A lists B and C, and B lists C: the first Load(A) loads B,
// which loads C, and then meets C again in A's own list, leaving A at 1, B at 1 and C at 2.
// Release(A) undoes this: B's list takes C to 1, B goes to 0, A's list takes C to 0, and A
// follows.
AssetBundleUnit* AssetBundleManager::Load(const std::string& name) {
    if (AssetBundleUnit* cached = GetFormCache(name)) {
        cached->referenceCount(cached->referenceCount() + 1);
        // A cache hit counts the dependencies too, because Release takes one from each cached
        // dependency every time, not just at the end.
        if (cached->dependencies)
            for (const std::string& dependency : std::vector<std::string>(*cached->dependencies)) Load(dependency);
        return cached;
    }
    std::string error;
    bool empty = false;
    auto plain = ReadBundle(name, error, empty);
    std::unique_ptr<engine::AssetBundle> bundle;
    if (plain) bundle = engine::AssetBundle::LoadFromMemory(engine::World::Current(), *plain, error);
    if (!bundle) {
        Log::W(TAG, "load asset bundle " + name + " error! " + (empty ? std::string("the file is empty") : error));
        return nullptr;
    }
    Adopt(*bundle);
    auto unit = std::make_unique<AssetBundleUnit>();
    unit->name(name);
    unit->assetBundle(std::move(bundle));
    unit->referenceCount(1);
    AssetBundleUnit* raw = unit.get();
    if (auto dependencies = GetDependencies(name)) {
        raw->dependencies = *dependencies;
        // A dependency that fails to load writes its own warning; this bundle is still delivered.
        for (const std::string& dependency : *dependencies) Load(dependency);
    }
    _caches.emplace_back(name, std::move(unit));
    return raw;
}

void AssetBundleManager::LoadAsync(const std::string& name, std::function<void(AssetBundleUnit*)> loadAction) {
    if (AssetBundleUnit* cached = GetFormCache(name)) {
        Load(name);  // counts the request on it and its dependencies
        if (loadAction) loadAction(cached);
        return;
    }
    // The root goes first because LoadAll treats index 0 as the root.
    std::vector<std::string> names{name};
    if (auto dependencies = GetDependencies(name)) names.insert(names.end(), dependencies->begin(), dependencies->end());
    std::vector<std::string> all = names;
    TaskHelper::Create<CoroutineTask>()
        ->Delay(LoadAll(std::move(names)))
        ->Do([this, name, all = std::move(all), loadAction = std::move(loadAction)] {
            // This must be read before the next line clears the chain's reports. The callback
            // depends on the root alone being cached, so a failed dependency does not hold it
            // back.
            bool reported = std::find(_reported.begin(), _reported.end(), name) != _reported.end();
            for (const std::string& n : all) std::erase(_reported, n);
            if (AssetBundleUnit* unit = GetFormCache(name)) {
                if (loadAction) loadAction(unit);
            } else if (!reported) {
                // The routine that failed has written its line already; one line per failure.
                Log::E(TAG, "Load asset bundle error, not find " + name + " in cache dic");
            }
        })
        ->Execute();
}

// The names are taken by value because the routine outlives the call. One bundle is finished
// before the next is started.
engine::Routine AssetBundleManager::LoadAll(std::vector<std::string> names) {
    for (size_t i = 0; i < names.size(); ++i) co_await Load(names[i], i == 0);
}

engine::Routine AssetBundleManager::Load(std::string assetBundleName, bool isRoot) {
    // Every routine runs on the main thread and the lock is re-entrant, so it never waits.
    std::unique_lock<std::recursive_mutex> lock(_obj);
    if (AssetBundleUnit* cached = GetFormCache(assetBundleName)) {
        // This counts the unit alone; the root's dependencies have their own turns in LoadAll.
        cached->referenceCount(cached->referenceCount() + 1);
        co_await engine::NextFrame{};
        co_return;
    }
    std::string error;
    bool empty = false;
    auto plain = ReadBundle(assetBundleName, error, empty);
    if (!plain) {
        if (empty)
            Log::E(TAG, "load asset bundle " + assetBundleName + " return null bytes!");
        else
            Log::E(TAG, "load asset bundle " + assetBundleName + " error, " + error);
        _reported.push_back(assetBundleName);
        co_return;
    }
    auto request = engine::AssetBundle::LoadFromMemoryAsync(engine::World::Current(), std::move(*plain), assetBundleName);
    Log::D(TAG, "load " + assetBundleName);
    co_await static_cast<engine::WaitInstruction*>(request.get());
    co_await engine::NextFrame{};
    std::unique_ptr<engine::AssetBundle> bundle = request->TakeBundle();
    if (!bundle) {
        Log::E(TAG, "load asset bundle " + assetBundleName + " error, " + request->Error());
        _reported.push_back(assetBundleName);
        co_return;
    }
    Adopt(*bundle);
    auto unit = std::make_unique<AssetBundleUnit>();
    unit->name(assetBundleName);
    unit->assetBundle(std::move(bundle));
    unit->referenceCount(1);
    // A bundle loaded here as a dependency gets no list of its own, so releasing it goes no
    // deeper.
    if (isRoot) unit->dependencies = GetDependencies(assetBundleName);
    // Another routine may have cached the same name meanwhile; that one stays.
    if (!GetFormCache(assetBundleName)) _caches.emplace_back(assetBundleName, std::move(unit));
    co_await engine::NextFrame{};
}

void AssetBundleManager::Release(AssetBundleUnit* bundleUnit, bool unloadAllLoadedObjects) {
    if (!bundleUnit) {
        Log::W(TAG, "Release asset bundle is null!");
        return;
    }
    // Dependencies come first, while the list still exists: Unload resets it. Each one is looked
    // up anew, as an earlier step may have unloaded it. The caller's unload flag applies to this
    // unit alone; dependencies are given false.
    if (bundleUnit->dependencies) {
        for (const std::string& dependency : std::vector<std::string>(*bundleUnit->dependencies))
            if (AssetBundleUnit* unit = GetFormCache(dependency)) Release(unit, false);
    }
    bundleUnit->referenceCount(bundleUnit->referenceCount() - 1);
    if (bundleUnit->referenceCount() <= 0) Unload(bundleUnit, unloadAllLoadedObjects);
}

void AssetBundleManager::Release(const std::string& name, bool unloadAllLoadedObjects) {
    if (AssetBundleUnit* unit = GetFormCache(name)) Release(unit, unloadAllLoadedObjects);
}

// The count is not consulted: a direct call unloads the bundle even while references remain.
void AssetBundleManager::Unload(AssetBundleUnit* assetBundleUnit, bool unloadAllLoadedObjects) {
    if (!assetBundleUnit) {
        Log::W(TAG, "Unload asset bundle is null!");
        return;
    }
    for (auto it = _caches.begin(); it != _caches.end(); ++it) {
        if (it->second.get() == assetBundleUnit) {
            // The unit is moved out before its entry is erased; otherwise the erase would destroy
            // the object that the lines below still use.
            _retired.push_back(std::move(it->second));
            _caches.erase(it);
            break;
        }
    }
    // Ownership leaves the unit here, so LoadAsset and LoadAssetAsync return nullptr for a pointer
    // someone still holds.
    if (std::unique_ptr<engine::AssetBundle> bundle = assetBundleUnit->TakeAssetBundle())
        bundle->Unload(unloadAllLoadedObjects);
    Log::I(TAG, "unload " + assetBundleUnit->name());
    assetBundleUnit->name({});
    assetBundleUnit->dependencies.reset();
    assetBundleUnit->referenceCount(0);
}

void AssetBundleManager::ExportCurrentMessage() {
    std::string text;
    for (auto& [name, unit] : _caches) {
        if (!unit) {
            Log::W(TAG, "ExportCurrentMessage {0} asset bundle is null", name);
            continue;
        }
        text += "AssetBundle path:" + name + ", referenceCount:" + std::to_string(unit->referenceCount()) + "\n";
    }
    Log::I(TAG, text);
}

// A null result covers both a unit that has lost its bundle and content that threw while loading.
engine::Asset* AssetBundleManager::LoadAsset(AssetBundleUnit& unit, std::type_index type, const std::string& name) {
    if (!unit.assetBundle()) return nullptr;
    try {
        return unit.assetBundle()->LoadAsset(type, name);
    } catch (const std::exception& e) {
        // Malformed content inside a bundle: reported with its path, and nothing comes back.
        Log::E(TAG, "load asset " + name + " from " + unit.name() + " error, " + e.what());
        return nullptr;
    }
}

std::shared_ptr<BundleAssetRequest> AssetBundleManager::LoadAssetAsync(AssetBundleUnit& unit, std::type_index type,
                                                                       const std::string& name) {
    // Without a bundle there is no request at all, so callers must test for null before waiting.
    if (!unit.assetBundle()) return nullptr;
    return std::make_shared<BundleRequest>(unit.assetBundle()->LoadAssetAsync(type, name));
}

}  // namespace BaseFramework
