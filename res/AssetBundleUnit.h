#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/AssetBundle.h"

namespace BaseFramework {

/// One loaded asset bundle with its name and reference count. Made and owned by the
/// AssetBundleManager; a unit that was unloaded stays valid (reset: no name, no bundle, count 0)
/// so that a caller still holding it can give it back harmlessly.
class AssetBundleUnit {
public:
    const std::string& name() const { return _name; }
    void name(std::string value) { _name = std::move(value); }
    /// The loaded bundle, or nullptr.
    engine::AssetBundle* assetBundle() const { return _assetBundle.get(); }
    void assetBundle(std::unique_ptr<engine::AssetBundle> bundle) { _assetBundle = std::move(bundle); }
    std::unique_ptr<engine::AssetBundle> TakeAssetBundle() { return std::move(_assetBundle); }
    /// Outstanding references; the unit is unloaded when it reaches 0.
    int referenceCount() const { return _referenceCount; }
    void referenceCount(int count) { _referenceCount = count; }

    /// The bundles this one depends on (direct and indirect), set for a bundle loaded as the
    /// requested one while the manifest is known; absent otherwise.
    std::optional<std::vector<std::string>> dependencies;

private:
    std::string _name;
    std::unique_ptr<engine::AssetBundle> _assetBundle;
    int _referenceCount = 0;
};

}  // namespace BaseFramework
