#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "core/log/Log.h"
#include "core/task/CoroutineTask.h"
#include "core/task/TaskHelper.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Routine.h"
#include "res/ResourceManager.h"

namespace BaseFramework {

/// One loaded asset bundle with its name and reference count; defined by the bundle manager.
class AssetBundleUnit;

/// A bundle asset being loaded: a routine waits on it, then reads the result.
class BundleAssetRequest : public engine::WaitInstruction {
public:
    /// The loaded asset (owned by the bundle side), or nullptr; read once waiting is over.
    virtual engine::Asset* Result() = 0;
};

/// What ResHelper asks of the asset-bundle side: the AssetBundleManager, unless another side is
/// installed with ResHelper::SetBundleSource (tests).
class IAssetBundleSource {
public:
    virtual ~IAssetBundleSource() = default;
    /// The unit of the bundle `name` loaded now (one reference counted), or nullptr.
    virtual AssetBundleUnit* Load(const std::string& name) = 0;
    /// The unit delivered to `loadAction` later; not called when the bundle cannot be loaded.
    virtual void LoadAsync(const std::string& name, std::function<void(AssetBundleUnit*)> loadAction) = 0;
    /// Gives one reference back, keeping the objects already taken out of the bundle.
    virtual void Release(AssetBundleUnit* unit) = 0;
    /// The unit's bundle name.
    virtual std::string GetName(const AssetBundleUnit& unit) = 0;
    /// True when the unit holds a loaded bundle.
    virtual bool HasBundle(const AssetBundleUnit& unit) = 0;
    /// The asset `name` of that kind, loaded from the unit's bundle now, or nullptr.
    virtual engine::Asset* LoadAsset(AssetBundleUnit& unit, std::type_index type, const std::string& name) = 0;
    /// Starts loading the asset `name` of that kind from the unit's bundle.
    virtual std::shared_ptr<BundleAssetRequest> LoadAssetAsync(AssetBundleUnit& unit, std::type_index type,
                                                               const std::string& name) = 0;
};

/// One entry for loading an asset either from the resource database (paths that start with
/// "Resources") or from an asset bundle (every other path), now or later, optionally giving
/// the bundle back afterwards. Asynchronous forms run as task chains; their callbacks come on a
/// later frame. Main thread only.
class ResHelper {
public:
    static constexpr const char* TAG = "ResHelper";

    /// True when the text starts with "Resources".
    static bool IsResources(std::string_view name);
    /// The resource-database path for a "Resources" folder path and an asset name: every
    /// "Resources/" (or, without the slash, every "Resources") removed from `path`, then `name`
    /// appended as it is. A path without the prefix gives `name` alone.
    static std::string GetResourcesName(std::string_view path, std::string_view name);

    /// The bundle unit for `path`, loaded now by the bundle side, or nullptr.
    static AssetBundleUnit* LoadAssetBundleUnit(std::string_view path);
    /// Asks the bundle side for the unit; `finish` receives it (not called when it cannot load).
    static void LoadAssetBundleUnitAsync(std::string_view path, std::function<void(AssetBundleUnit*)> finish);

    /// The asset of kind T (an engine asset type) from the database or the bundle at `path`.
    template <typename T>
    static T* LoadAsset(std::string_view path, std::string_view name) {
        if (IsResources(path)) return ResourceManager::LoadAsset<T>(GetResourcesName(path, name));
        return LoadAssetFromAssetBundleUnit<T>(LoadAssetBundleUnit(path), name, false);
    }

    /// The same, delivered to `action` on a later frame; with `release`, a bundle unit is given
    /// back once the asset has been delivered.
    template <typename T>
    static void LoadAssetAsync(std::string_view path, std::string_view name, std::function<void(T*)> action,
                               bool release = false) {
        if (IsResources(path)) {
            // The database loads from memory-mapped content at once; the request still answers a
            // frame later, as callers of an asynchronous load expect.
            std::string asset = GetResourcesName(path, name);
            TaskHelper::Create<CoroutineTask>()
                ->Delay()
                ->Do([asset = std::move(asset), action = std::move(action)] {
                    T* result = ResourceManager::LoadAsset<T>(asset);
                    if (action) action(result);
                })
                ->Execute();
            return;
        }
        LoadAssetBundleUnitAsync(path, [name = std::string(name), action = std::move(action), release](AssetBundleUnit* unit) {
            LoadAssetFromAssetBundleUnitAsync<T>(unit, name, action, release);
        });
    }

    /// The asset `name` of kind T from the unit's bundle, or nullptr with a warning when there is
    /// no unit or bundle. With `release`, the unit is given back one second later.
    template <typename T>
    static T* LoadAssetFromAssetBundleUnit(AssetBundleUnit* unit, std::string_view name, bool release) {
        IAssetBundleSource* source = BundleSource();
        if (!unit || !source || !source->HasBundle(*unit)) {
            WarnNoBundle(unit, name);
            return nullptr;
        }
        T* asset = dynamic_cast<T*>(source->LoadAsset(*unit, std::type_index(typeid(T)), std::string(name)));
        if (release) ReleaseLater(unit);
        return asset;
    }

    /// The same, loading in the background: `finish` receives the asset, then (with `release`)
    /// the unit is given back. Without a unit or bundle: the warning, then `finish` with nullptr.
    template <typename T>
    static void LoadAssetFromAssetBundleUnitAsync(AssetBundleUnit* unit, std::string_view name,
                                                  std::function<void(T*)> finish, bool release) {
        IAssetBundleSource* source = BundleSource();
        if (!unit || !source || !source->HasBundle(*unit)) {
            WarnNoBundle(unit, name);
            if (finish) finish(nullptr);
            return;
        }
        CoroutineTaskHandle task = TaskHelper::Create<CoroutineTask>()->Delay(Load<T>(unit, std::string(name), std::move(finish)));
        if (release) task->Do([unit] { ReleaseNow(unit); });
        task->Execute();
    }

    /// The routine that loads one asset from the unit's bundle in the background and hands it
    /// to `action` (nullptr when nothing was loaded; at once when there is no unit or bundle).
    template <typename T>
    static engine::Routine Load(AssetBundleUnit* unit, std::string name, std::function<void(T*)> action) {
        IAssetBundleSource* source = BundleSource();
        if (!unit || !source || !source->HasBundle(*unit)) {
            if (action) action(nullptr);
            co_return;
        }
        std::shared_ptr<BundleAssetRequest> request = source->LoadAssetAsync(*unit, std::type_index(typeid(T)), name);
        if (request) co_await static_cast<engine::WaitInstruction*>(request.get());
        T* asset = request ? dynamic_cast<T*>(request->Result()) : nullptr;
        if (action) action(asset);
    }

    /// Installs another bundle side (not owned; nullptr goes back to the AssetBundleManager).
    static void SetBundleSource(IAssetBundleSource* source);
    /// The installed bundle side, or the AssetBundleManager (made on first use).
    static IAssetBundleSource* BundleSource();

private:
    static void WarnNoBundle(AssetBundleUnit* unit, std::string_view name);
    static void ReleaseNow(AssetBundleUnit* unit);
    static void ReleaseLater(AssetBundleUnit* unit);
};

}  // namespace BaseFramework
