#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/log/Log.h"
#include "core/util/TypeName.h"
#include "engine/resources/Resources.h"
#include "res/ResourceManager.h"

namespace BaseFramework {

/// Single data assets by type name: registered from code, or loaded on first request from the
/// resource folder "AssetsRes/". A key is the type's short name, optionally followed by a
/// decimal order number. Entries are not owned here: loaded ones belong to the resource
/// database, registered ones to whoever made them. Main thread only.
class DataHub {
public:
    /// The order number that stands for none.
    static constexpr int32_t NO_ORDER = std::numeric_limits<int32_t>::min();

    /// Adds `obj` under T's short name and returns it as T (nullptr when it is not a T).
    /// A type registers once: a second registration keeps the first and returns it as T.
    template <typename T>
    static T* Register(engine::Asset* obj) {
        const std::string& key = ShortTypeName<T>();
        auto [it, added] = Dic().try_emplace(key, obj);
        if (!added) Log::W("DataHub", "{0} is registered already; the first registration stays", key);
        return dynamic_cast<T*>(it->second);
    }
    /// The entry of T (with `order`, when given), loading "AssetsRes/" + key as a T on first
    /// request; a miss is remembered and not retried. nullptr when absent or not a T.
    template <typename T>
    static T* Get(int32_t order = NO_ORDER) {
        std::string key = ShortTypeName<T>();
        if (order != NO_ORDER) key += std::to_string(order);
        auto& dic = Dic();
        if (auto it = dic.find(key); it != dic.end()) return dynamic_cast<T*>(it->second);
        T* loaded = ResourceManager::LoadAsset<T>("AssetsRes/" + key);
        dic.emplace(std::move(key), loaded);
        return loaded;
    }
    /// Forgets every entry (a new world, or a test starting afresh).
    static void Clear() { Dic().clear(); }

private:
    static std::unordered_map<std::string, engine::Asset*>& Dic() {
        static std::unordered_map<std::string, engine::Asset*> dic;
        return dic;
    }
};

}  // namespace BaseFramework
