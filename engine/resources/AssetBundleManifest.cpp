/*
 * Turns manifest JSON into a flat list of bundle entries and answers dependency questions from it.
 * Once the loader is registered, a ".manifest" request reads the text, parses it as content JSON
 * and passes it to Parse, which rejects malformed input before any manifest is returned. Queries
 * scan the entries in file order and return copies, so callers may keep or change the results.
 */
#include "engine/resources/AssetBundleManifest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentJson.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Parse(const nlohmann::json& json, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    // The checks run left to right: "bundles" is indexed only after it is known to exist, since
    // indexing a const JSON object by an absent key is undefined.
    if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_array())
        ctx.Fail("bundles", "expected a list of bundles");
    auto manifest = std::make_unique<AssetBundleManifest>();
    for (const nlohmann::json& b : json["bundles"]) {
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) ctx.Fail("bundles", "expected {\"name\": ...}");
        Entry entry;
        entry.name = b["name"].get<std::string>();
        // A missing "dependencies" key is accepted and leaves the list empty; a present one must
        // be an array of strings.
        if (auto d = b.find("dependencies"); d != b.end()) {
            if (!d->is_array()) ctx.Fail("bundles." + entry.name + ".dependencies", "expected a list of names");
            for (const nlohmann::json& n : *d) {
                if (!n.is_string()) ctx.Fail("bundles." + entry.name + ".dependencies", "expected a name");
                entry.dependencies.push_back(n.get<std::string>());
            }
        }
        // Find sees only the entries added so far, so the later of two equal names is the one
        // refused. Names are therefore unique, and Find's first match is the only one.
        if (manifest->Find(entry.name)) ctx.Fail("bundles", "a second bundle named '" + entry.name + "'");
        manifest->entries.push_back(std::move(entry));
    }
    return manifest;
}

void AssetBundleManifest::RegisterLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader<AssetBundleManifest>({".manifest"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
        auto text = request.Read();
        if (!text) return nullptr;
        LoadContext ctx;
        ctx.file = request.path;
        return Parse(ParseContentJson(*text, ctx), request.path);
    });
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view name) const {
    const Entry* e = Find(name);
    // An unlisted name gives an empty list, so GetAllDependencies still includes it but follows it
    // no further.
    return e ? e->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    // Breadth first, so a bundle's own dependencies come before those they bring along; the
    // "seen" test also ends a cycle that a hand-edited manifest might hold.
    std::vector<std::string> result;
    std::vector<std::string> queue = GetDirectDependencies(name);
    for (size_t i = 0; i < queue.size(); ++i) {
        // Copied, because the push_back below may reallocate the queue and leave a reference
        // dangling.
        std::string n = queue[i];
        // If ui needs common and fonts, and common needs fonts, the queue becomes common, fonts,
        // fonts and the result common, fonts.
        if (n == name || std::find(result.begin(), result.end(), n) != result.end()) continue;
        result.push_back(n);
        for (std::string& d : GetDirectDependencies(n)) queue.push_back(std::move(d));
    }
    return result;
}

}  // namespace engine
