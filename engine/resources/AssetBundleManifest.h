#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/Resources.h"

namespace engine {

/// The list of every bundle of a build with its direct dependencies, in build order. Content
/// JSON {"bundles": [{"name": "ui", "dependencies": ["common"]}, ...]}, file extension ".manifest".
class AssetBundleManifest final : public Asset {
public:
    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;
    };

    /// Reads the manifest JSON; throws ContentError (with `file`) when it is malformed.
    static std::unique_ptr<AssetBundleManifest> Parse(const nlohmann::json& json, const std::string& file);
    /// Registers the ".manifest" loader with the resource database (once).
    static void RegisterLoader();

    /// Every bundle's name, in build order.
    std::vector<std::string> GetAllAssetBundles() const;
    /// The bundle's direct dependencies; empty for a name the manifest does not list.
    std::vector<std::string> GetDirectDependencies(std::string_view name) const;
    /// Every bundle the bundle needs, direct ones first, then theirs, each once, never itself.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;

    std::vector<Entry> entries;

private:
    const Entry* Find(std::string_view name) const;
};

}  // namespace engine
