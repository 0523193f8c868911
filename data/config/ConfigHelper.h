#pragma once
#include <exception>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/util/TypeName.h"
#include "data/config/ConfigBeans.h"
#include "data/serialize/SerializeUtil.h"

/// The configuration tables by record type: each loaded from "Config/Bean/" + key on first
/// request and kept for the rest of the run. Main thread only; errors go to the engine's error log.
class ConfigHelper {
public:
    /// The cached list of the table (loaded when needed); the same object on every call. A table
    /// that failed to load gives an empty list (its load error has been logged).
    template <class T>
    static const std::vector<T>& GetConfig() {
        return GetConfig<T>(std::string_view());
    }
    /// The same for the variant key: every "Bean" in the type's name becomes variant + "Bean".
    template <class T>
    static const std::vector<T>& GetConfig(std::string_view variant) {
        static const std::vector<T> empty;
        const std::vector<T>* list = Ensure<T>(variant);
        return list ? *list : empty;
    }
    /// Row `index` of the table without variant, or nullptr (logged) when the table is missing
    /// or the index is outside it.
    template <class T>
    static const T* GetConfig(int index) {
        const std::vector<T>* list = Ensure<T>(std::string_view());
        if (!list) {
            LogError("[ConfigHelper] GetConfig<" + MakeKey<T>("") + ">, config is null");
            return nullptr;
        }
        if (index < 0 || static_cast<size_t>(index) >= list->size()) {
            LogIndexError(MakeKey<T>(""), index, list->size());
            return nullptr;
        }
        return &(*list)[static_cast<size_t>(index)];
    }
    /// The row count of the table without variant; 0 (logged) when it is missing.
    template <class T>
    static int GetConfigCount() {
        const std::vector<T>* list = Ensure<T>(std::string_view());
        if (!list) {
            LogError("[ConfigHelper] GetConfigCount<" + MakeKey<T>("") + ">, config is null");
            return 0;
        }
        return static_cast<int>(list->size());
    }
    /// The table without variant if it is loaded already, else nullptr; never loads or logs.
    template <class T>
    static const std::vector<T>* Loaded() {
        auto it = _configDic.find(MakeKey<T>(""));
        if (it == _configDic.end() || it->second.type != std::type_index(typeid(T))) return nullptr;
        return static_cast<const std::vector<T>*>(it->second.list.get());
    }
    /// Loads the table of the key unless it is cached; a failure (no such table, unreadable or
    /// truncated bytes, no rows) is logged, recorded as a content fault naming the table and the
    /// field, and leaves it absent until the next request.
    template <class T>
    static void LoadConfig(std::string_view variant) {
        const std::string key = MakeKey<T>(variant);
        if (_configDic.count(key)) return;
        try {
            const std::string& bytes = ReadTable(key);
            auto list = std::make_shared<const std::vector<T>>(BaseFramework::SerializeUtil::Deserialize<std::vector<T>>(
                std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
            if (list->empty()) throw std::runtime_error("the table has no rows");
            _configDic.emplace(key, Entry{std::type_index(typeid(T)), std::move(list)});
        } catch (const std::exception& e) {
            LogLoadError(key, e.what());
        }
    }

    /// The table key: T's name with every "Bean" replaced by variant + "Bean".
    template <class T>
    static std::string MakeKey(std::string_view variant) {
        return MakeKey(BaseFramework::ShortTypeName<T>(), variant);
    }
    static std::string MakeKey(std::string_view typeName, std::string_view variant);

    /// Forgets every cached table; for tests and tools, which load tables of their own.
    static void Reset() { _configDic.clear(); }

    /// The folder of the tables in the resource database.
    static constexpr std::string_view _configPath = "Config/Bean/";

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<const void> list;  // const std::vector<T>
    };

    // The cached list of the key, loading it first when it is not cached; nullptr when it is
    // missing (or cached under the same key for another record type).
    template <class T>
    static const std::vector<T>* Ensure(std::string_view variant) {
        const std::string key = MakeKey<T>(variant);
        auto it = _configDic.find(key);
        if (it == _configDic.end()) {
            LoadConfig<T>(variant);
            it = _configDic.find(key);
            if (it == _configDic.end()) return nullptr;
        }
        if (it->second.type != std::type_index(typeid(T))) return nullptr;
        return static_cast<const std::vector<T>*>(it->second.list.get());
    }
    /// The bytes of "Config/Bean/" + key; throws std::runtime_error when there is no such resource.
    static const std::string& ReadTable(const std::string& key);
    static void LogError(const std::string& message);
    static void LogIndexError(const std::string& key, int index, size_t count);
    static void LogLoadError(const std::string& key, const std::string& why);

    static inline std::unordered_map<std::string, Entry> _configDic;
};
