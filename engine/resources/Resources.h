#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>
#include "engine/scene/WorldSystem.h"

namespace engine {

class World;
class SceneObject;
class Resources;
class ContentDocument;

/// Base of every loaded asset; owned by the resource database.
class Asset {
public:
    virtual ~Asset() = default;
    std::string path;  ///< content path without extension
};

/// A text or binary file from content.
class TextAsset final : public Asset {
public:
    std::string bytes;  ///< the file's bytes (text is UTF-8)
    const std::string& text() const { return bytes; }
};

/// A prototype tree read from content JSON; `root` lives on the asset side of the world.
class Prototype final : public Asset {
public:
    SceneObject* root = nullptr;
};

/// What a loader receives: the resolved file and the database (for dependent assets).
struct AssetLoadRequest {
    std::string path;                ///< content path asked for
    std::filesystem::path file;      ///< the resolved file (inside the content folder or the file table)
    Resources& resources;
    /// The resolved file's bytes, from disk or from the database's file table; nothing if unreadable.
    std::optional<std::string> Read() const;
};

/// Assets by path (without extension) under the content folder; cached until unloaded.
/// A path never resolves outside the content folder. A part of its world (made on the world's
/// first GetResources(), owned by the world), running at no stage of the frame.
class Resources final : public WorldSystem {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const AssetLoadRequest&)>;
    /// Files held in memory, by content path with extension (an archive's entries).
    using FileTable = std::unordered_map<std::string, std::string>;
    /// Asked for an asset this database cannot resolve itself; nullptr when it has none either.
    using Fallback = std::function<Asset*(std::type_index, std::string_view)>;

    explicit Resources(World& world);
    ~Resources() override;

    /// Sets the content folder; relative paths resolve against it.
    void SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& GetRoot() const { return _root; }
    World& GetWorld() { return _world; }

    /// The asset of type T at `path`, loaded on first request; nullptr (with a log line) if missing.
    template <typename T>
    T* Load(std::string_view path) {
        return static_cast<T*>(LoadAs(std::type_index(typeid(T)), path));
    }
    /// The asset of that type at `path` (what Load<T> does, for callers holding a type index).
    Asset* LoadAs(std::type_index type, std::string_view path);
    /// The root of the prototype at `path`, or nullptr.
    SceneObject* LoadPrototype(std::string_view path);
    /// Forgets a cached asset (the next Load reads the file again).
    template <typename T>
    void Unload(std::string_view path) {
        UnloadAs(std::type_index(typeid(T)), path);
    }
    void UnloadAll();
    /// Assets in the cache.
    size_t CachedCount() const { return _cache.size(); }

    /// Serves files from `files` instead of a content folder (nullptr: back to the folder).
    void SetFileTable(std::shared_ptr<const FileTable> files) { _files = std::move(files); }
    bool HasFileTable() const { return _files != nullptr; }
    /// Where assets that do not resolve here are looked up (a bundle's dependencies).
    void SetFallback(Fallback fallback) { _fallback = std::move(fallback); }
    /// Moves every cached asset into `other`, each under `prefix` + its path; this cache ends empty.
    void MoveLoadedTo(Resources& other, std::string_view prefix);
    /// Unloads every cached asset and frees the trees of the cached prototypes.
    void DestroyLoaded();
    /// The bytes of a file returned by Resolve; nothing if unreadable.
    std::optional<std::string> ReadResolved(const std::filesystem::path& file) const;

    /// The file for a content path, trying the extensions in order; nothing if the path is
    /// unsafe (absolute, "..", a link leading out) or no such file exists.
    std::optional<std::filesystem::path> Resolve(std::string_view path, std::span<const std::string> extensions) const;
    /// True when `path` is a well-formed relative content path.
    static bool IsSafePath(std::string_view path);

    /// Registers how assets of type T load: the file extensions tried, in order, and the loader.
    template <typename T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoaderAs(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }
    /// Puts an asset made in code under a path (tests, generated assets).
    template <typename T>
    T* Put(std::string_view path, std::unique_ptr<T> asset) {
        T* raw = asset.get();
        PutAs(std::type_index(typeid(T)), path, std::move(asset));
        return raw;
    }

    /// A document kept for parsing the JSON files of `path`'s folder, not being read: files of one
    /// folder are alike, so each parse reuses the storage of the one before.
    ContentDocument& DocumentFor(std::string_view path);

    /// Reads a whole file under the content folder; nothing if unsafe or missing.
    std::optional<std::string> ReadFile(std::string_view pathWithExtension) const;

private:
    void UnloadAs(std::type_index type, std::string_view path);
    void PutAs(std::type_index type, std::string_view path, std::unique_ptr<Asset> asset);
    static void RegisterLoaderAs(std::type_index type, std::vector<std::string> extensions, Loader loader);

    struct Key {
        std::type_index type;
        std::string path;
    };
    /// A key to look up with, its path borrowed: a cached asset is found without a copy.
    struct KeyView {
        std::type_index type;
        std::string_view path;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const { return k.type.hash_code() ^ std::hash<std::string_view>()(k.path); }
        size_t operator()(const Key& k) const { return (*this)(KeyView{k.type, k.path}); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& k) { return {k.type, k.path}; }
        static KeyView View(const KeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return View(a).type == View(b).type && View(a).path == View(b).path;
        }
    };
    World& _world;
    std::filesystem::path _root;
    std::shared_ptr<const FileTable> _files;
    Fallback _fallback;
    std::unordered_map<Key, std::unique_ptr<Asset>, KeyHash, KeyEqual> _cache;
    struct FolderDocument {
        std::string folder;
        std::unique_ptr<ContentDocument> document;
    };
    std::vector<FolderDocument> _documents;
};

}  // namespace engine
