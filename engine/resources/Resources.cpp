/*
 * Finds, loads and caches assets by type and content path. A load goes from the cache to the
 * type's registered loader, then to a file found by trying that loader's extensions, and the
 * finished asset is stored in the cache, which owns it. Loaders are shared by every database in
 * the process, while the cache, root and parse documents belong to one. Files come either from an
 * in-memory set or from the root folder, never from both.
 */
#include "engine/core/FileBytes.h"
#include "engine/resources/Resources.h"


#include <nlohmann/json.hpp>

#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/resources/ContentDocument.h"
#include "engine/resources/PathGuard.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/PrototypeLoader.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct LoaderEntry {
    // Tried in this order, so the first extension with a matching file wins.
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    // A function-local static is built on first use, so a registration made during static
    // initialisation finds the map ready.
    static std::unordered_map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

void RegisterBuiltIns() {
    static bool done = false;
    if (done) return;
    done = true;
    // The final empty extension accepts a path that already carries its own: "data/a.csv" is tried
    // as "data/a.csv.txt" and so on, then as it stands.
    Loaders()[std::type_index(typeid(TextAsset))] = {
        {".txt", ".bytes", ".json", ".csv", ".bin", ""},
        [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
            auto bytes = request.Read();
            if (!bytes) return nullptr;
            auto asset = std::make_unique<TextAsset>();
            asset->bytes = std::move(*bytes);
            return asset;
        }};
    Loaders()[std::type_index(typeid(Prototype))] = {
        {".json"}, [](const AssetLoadRequest& request) -> std::unique_ptr<Asset> {
            auto bytes = request.Read();
            if (!bytes) return nullptr;
            LoadContext ctx;
            ctx.file = request.path;
            ctx.resources = &request.resources;
            ContentDocument& document = request.resources.DocumentFor(request.path);
            const nlohmann::json& json = document.Parse(*bytes, ctx);
            // json refers into the document, and building the tree may load another prototype from
            // the same folder. The mark makes DocumentFor hand that load a different document, so
            // this value is not overwritten while it is read.
            ContentDocument::Reading reading(document);
            auto asset = std::make_unique<Prototype>();
            asset->root = LoadPrototypeTree(request.resources.GetWorld(), json, ctx);
            return asset;
        }};
}

}  // namespace

std::optional<std::string> AssetLoadRequest::Read() const { return resources.ReadResolved(file); }

Resources::Resources(World& world) : _world(world) { RegisterBuiltIns(); }

Resources::~Resources() = default;

// The kernel knows the resource database only by name; the first asker makes it.
Resources& World::GetResources() {
    if (Resources* resources = Get<Resources>()) return *resources;
    return Own<Resources>();
}

void Resources::SetRoot(const std::filesystem::path& root) {
    std::error_code ec;
    // The root is stored in canonical form because ResolveInside compares against a canonical
    // folder. If the conversion fails, the path is kept as given.
    auto canonical = std::filesystem::weakly_canonical(root, ec);
    _root = ec ? root : canonical;
}

bool Resources::IsSafePath(std::string_view path) { return IsSafeRelativePath(path); }

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path, std::span<const std::string> extensions) const {
    if (!IsSafePath(path)) return std::nullopt;
    // With an in-memory set the disk is not consulted, even for a name the set lacks. The returned
    // path is then a key of the set, not a place on disk, and ReadResolved must interpret it.
    if (_files) {
        for (const std::string& ext : extensions) {
            std::string name = std::string(path) + ext;
            if (_files->contains(name)) return std::filesystem::path(name);
        }
        return std::nullopt;
    }
    if (_root.empty()) return std::nullopt;
    for (const std::string& ext : extensions) {
        std::filesystem::path file = _root / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A file whose links lead outside the root is passed over, and the next extension is
        // tried.
        if (auto inside = ResolveInside(_root, file)) return inside;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadFile(std::string_view pathWithExtension) const {
    // A single empty extension makes Resolve test the path exactly as written.
    static const std::string none[] = {""};
    auto file = Resolve(pathWithExtension, none);
    if (!file) return std::nullopt;
    return ReadResolved(*file);
}

std::optional<std::string> Resources::ReadResolved(const std::filesystem::path& file) const {
    if (!_files) return ReadFileBytes(file);
    // generic_string gives "/" separators on every platform, matching the names Resolve looked up.
    auto it = _files->find(file.generic_string());
    if (it == _files->end()) return std::nullopt;
    return it->second;
}

ContentDocument& Resources::DocumentFor(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // "ui/menu/main" gives "ui/menu"; a path without a slash gives the empty folder. Files of one
    // folder share a document so that its storage is reused.
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
    for (FolderDocument& kept : _documents)
        if (kept.folder == folder && !kept.document->InUse()) return *kept.document;
    // The first file of a folder, or a file read while another of its folder is being read.
    _documents.push_back({std::string(folder), std::make_unique<ContentDocument>()});
    // The document is held by pointer, so references handed out earlier stay valid when the vector
    // grows.
    return *_documents.back().document;
}

SceneObject* Resources::LoadPrototype(std::string_view path) {
    Prototype* p = Load<Prototype>(path);
    // This is the cached asset's own tree, not a copy: repeated calls return the same object until
    // it is unloaded.
    return p ? p->root : nullptr;
}

Asset* Resources::LoadAs(std::type_index type, std::string_view path) {
    // The type is part of the key, so one path can be cached as both a TextAsset and a Prototype.
    if (auto it = _cache.find(KeyView{type, path}); it != _cache.end()) return it->second.get();
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        EngineLog::Error("[Resources] no loader for the asset type asked for at '" + std::string(path) + "'");
        return nullptr;
    }
    auto file = Resolve(path, loader->second.extensions);
    // The fallback's answer is not cached here, so the next request for the path asks it again.
    if (!file) return _fallback ? _fallback(type, path) : nullptr;
    AssetLoadRequest request{std::string(path), *file, *this};
    std::unique_ptr<Asset> asset;
    try {
        asset = loader->second.loader(request);
    } catch (const ContentError& e) {
        // Whoever catches it (a hook guard, a lenient caller), start-up still learns of it.
        ContentFaults::Report(e.what());
        // The throw leaves before anything is cached, so a later request reads the file again.
        throw;
    } catch (const nlohmann::json::exception& e) {
        // A loader that took a JSON value's kind for granted: the file is at fault all the same,
        // and it must be reported as a content error rather than end the game as the library's.
        LoadContext ctx;
        ctx.file = std::string(path);
        try {
            // Fail throws a ContentError carrying the file's path; the inner handler reports it
            // and rethrows that one, not the JSON exception.
            ctx.Fail("", e.what());
        } catch (const ContentError& fault) {
            ContentFaults::Report(fault.what());
            throw;
        }
    }
    if (!asset) return nullptr;
    asset->path = std::string(path);
    Asset* raw = asset.get();
    // Moving the unique_ptr leaves the object in place, so raw stays valid for as long as the
    // cache entry lives.
    _cache[Key{type, std::string(path)}] = std::move(asset);
    return raw;
}

void Resources::UnloadAs(std::type_index type, std::string_view path) {
    // Pointers to the asset obtained earlier dangle after this; an absent entry is ignored.
    if (auto it = _cache.find(KeyView{type, path}); it != _cache.end()) _cache.erase(it);
}

void Resources::UnloadAll() { _cache.clear(); }

void Resources::MoveLoadedTo(Resources& other, std::string_view prefix) {
    for (auto& [key, asset] : _cache) {
        std::string path = std::string(prefix) + key.path;
        // With prefix "ui:", "icons/ok" becomes "ui:icons/ok". The path is copied here before the
        // next line moves it into the key. Asset addresses do not change, but an asset already
        // under the same key in the other database is destroyed.
        asset->path = path;
        other._cache[Key{key.type, std::move(path)}] = std::move(asset);
    }
    _cache.clear();
}

void Resources::DestroyLoaded() {
    for (auto& [key, asset] : _cache) {
        if (auto* prototype = dynamic_cast<Prototype*>(asset.get()); prototype && prototype->root) {
            // Prototype trees are destroyed through the world, which must still be alive, and root
            // is cleared before the asset itself goes.
            _world.DestroyAssetTree(prototype->root);
            prototype->root = nullptr;
        }
    }
    _cache.clear();
}

void Resources::PutAs(std::type_index type, std::string_view path, std::unique_ptr<Asset> asset) {
    // The asset must not be null. One already cached under this type and path is replaced, which
    // invalidates pointers to it.
    asset->path = std::string(path);
    _cache[Key{type, std::string(path)}] = std::move(asset);
}

void Resources::RegisterLoaderAs(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    // Built-ins go in first so that a custom loader for one of their types replaces it; otherwise
    // the first Resources constructed later would overwrite the custom one.
    RegisterBuiltIns();
    Loaders()[type] = {std::move(extensions), std::move(loader)};
}

}  // namespace engine
