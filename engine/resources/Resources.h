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

namespace engine {

class World;
class SceneObject;
class Resources;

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
    std::filesystem::path file;      ///< the resolved file inside the content folder
    Resources& resources;
};

/// Assets by path (without extension) under the content folder; cached until unloaded.
/// A path never resolves outside the content folder.
class Resources {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const AssetLoadRequest&)>;

    explicit Resources(World& world);
    ~Resources();

    /// Sets the content folder; relative paths resolve against it.
    void SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& GetRoot() const { return _root; }
    World& GetWorld() { return _world; }

    /// The asset of type T at `path`, loaded on first request; nullptr (with a log line) if missing.
    template <typename T>
    T* Load(std::string_view path) {
        return static_cast<T*>(LoadAs(std::type_index(typeid(T)), path));
    }
    /// The root of the prototype at `path`, or nullptr.
    SceneObject* LoadPrototype(std::string_view path);
    /// Forgets a cached asset (the next Load reads the file again).
    template <typename T>
    void Unload(std::string_view path) {
        UnloadAs(std::type_index(typeid(T)), path);
    }
    void UnloadAll();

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

    /// Reads a whole file under the content folder; nothing if unsafe or missing.
    std::optional<std::string> ReadFile(std::string_view pathWithExtension) const;

private:
    Asset* LoadAs(std::type_index type, std::string_view path);
    void UnloadAs(std::type_index type, std::string_view path);
    void PutAs(std::type_index type, std::string_view path, std::unique_ptr<Asset> asset);
    static void RegisterLoaderAs(std::type_index type, std::vector<std::string> extensions, Loader loader);

    struct Key {
        std::type_index type;
        std::string path;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.type.hash_code() ^ std::hash<std::string>()(k.path); }
    };
    World& _world;
    std::filesystem::path _root;
    std::unordered_map<Key, std::unique_ptr<Asset>, KeyHash> _cache;
};

}  // namespace engine
