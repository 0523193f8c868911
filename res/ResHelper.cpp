/*
 * Tells resource-database paths from bundle paths and forwards bundle work to one shared source.
 * Each call looks that source up again, so a newly installed one serves the next call, delayed
 * releases included. The header's templates build on these helpers to split paths, warn and give
 * units back.
 */
#include "res/ResHelper.h"

#include "res/AssetBundleManager.h"

namespace BaseFramework {
namespace {

IAssetBundleSource*& Source() {
    static IAssetBundleSource* source = nullptr;
    return source;
}

void RemoveAll(std::string& text, std::string_view what) {
    // The search resumes at the erase position because the following text has moved there; `what`
    // must not be empty, or the loop would never end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

}  // namespace

bool ResHelper::IsResources(std::string_view name) { return name.starts_with("Resources"); }

std::string ResHelper::GetResourcesName(std::string_view path, std::string_view name) {
    std::string result(path);
    if (path.starts_with("Resources/")) {
        // No separator is added: "Resources/UI/" with "Icon" gives "UI/Icon", but "Resources/UI"
        // gives "UIIcon".
        RemoveAll(result, "Resources/");
    } else if (path.starts_with("Resources")) {
        RemoveAll(result, "Resources");
    } else {
        return std::string(name);
    }
    return result + std::string(name);
}

void ResHelper::SetBundleSource(IAssetBundleSource* source) { Source() = source; }

IAssetBundleSource* ResHelper::BundleSource() {
    // The manager is made on first use, as any module singleton is.
    return Source() ? Source() : AssetBundleManager::instance();
}

AssetBundleUnit* ResHelper::LoadAssetBundleUnit(std::string_view path) {
    IAssetBundleSource* source = BundleSource();
    return source ? source->Load(std::string(path)) : nullptr;
}

void ResHelper::LoadAssetBundleUnitAsync(std::string_view path, std::function<void(AssetBundleUnit*)> finish) {
    if (IAssetBundleSource* source = BundleSource()) source->LoadAsync(std::string(path), std::move(finish));
}

void ResHelper::WarnNoBundle(AssetBundleUnit* unit, std::string_view name) {
    IAssetBundleSource* source = BundleSource();
    // Callers also come here with a null unit, which is then logged with an empty bundle name.
    std::string unitName = unit && source ? source->GetName(*unit) : std::string();
    Log::W(TAG, "Load Asset {0} from {1} is null", name, unitName);
}

void ResHelper::ReleaseNow(AssetBundleUnit* unit) {
    if (IAssetBundleSource* source = BundleSource()) source->Release(unit);
}

void ResHelper::ReleaseLater(AssetBundleUnit* unit) {
    // The task keeps only the raw pointer, so the unit must outlive the one-second delay.
    TaskHelper::Create<CoroutineTask>()
        ->Delay(1.0f)
        ->Do([unit] {
            ReleaseNow(unit);
            Log::I(TAG, "Release asset bundle unit by time delay");
        })
        ->Execute();
}

}  // namespace BaseFramework
