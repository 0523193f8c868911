#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/event/EventCallback.h"

namespace BaseFramework {

/// The process-wide publish and subscribe hub keyed by text (main thread only).
/// Each key holds one immutable combination of callbacks of one signature; changing it builds
/// a new combination, so a raise calls exactly the callbacks stored when it began.
class EventManager {
public:
    using Callback = EventCallback<>;
    template <typename T>
    using CallbackOf = EventCallback<T>;

    /// Subscribes; the new callback is called last. A signature unlike the stored one throws
    /// std::invalid_argument and changes nothing.
    static void AddEvent(std::string_view key, const Callback& callback) { Add<void>(key, callback); }
    template <typename T>
    static void AddEvent(std::string_view key, const CallbackOf<T>& callback) {
        Add<T>(key, callback);
    }
    /// Removes the last occurrence of the callback; the key stays even when nothing is left.
    static void RemoveEvent(std::string_view key, const Callback& callback) { Remove<void>(key, callback); }
    template <typename T>
    static void RemoveEvent(std::string_view key, const CallbackOf<T>& callback) {
        Remove<T>(key, callback);
    }
    /// Drops the key with all its callbacks.
    static void RemoveEvent(std::string_view key);
    static void RemoveAllEvent();

    /// Calls the callbacks of the key in order; nothing when absent, empty or of another signature.
    static void InvokeEvent(std::string_view key) {
        auto list = Find<void>(key);
        if (!list) return;
        for (const Callback& cb : *list) cb();
    }
    template <typename T>
    static void InvokeEvent(std::string_view key, T value) {
        auto list = Find<T>(key);
        if (!list) return;
        for (const CallbackOf<T>& cb : *list) cb(value);
    }

    /// The number of callbacks stored under a key (0 when absent).
    static size_t CountOf(std::string_view key);
    static bool HasKey(std::string_view key);

private:
    template <typename T>
    using Cb = std::conditional_t<std::is_void_v<T>, EventCallback<>, EventCallback<T>>;

    struct Combination {
        std::type_index signature = std::type_index(typeid(void));
        std::shared_ptr<const void> list;  // const std::vector<Cb<T>>
        size_t count = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Map = std::unordered_map<std::string, Combination, Hash, std::equal_to<>>;
    static Map& Listeners();
    [[noreturn]] static void SignatureError(std::string_view key);

    template <typename T>
    static std::shared_ptr<const std::vector<Cb<T>>> Find(std::string_view key) {
        Map& map = Listeners();
        auto it = map.find(key);
        if (it == map.end() || it->second.count == 0 || it->second.signature != std::type_index(typeid(T))) return {};
        return std::static_pointer_cast<const std::vector<Cb<T>>>(it->second.list);
    }

    template <typename T>
    static void Add(std::string_view key, const Cb<T>& callback) {
        if (key.empty()) return;
        Map& map = Listeners();
        auto it = map.find(key);
        auto next = std::make_shared<std::vector<Cb<T>>>();
        if (it != map.end() && it->second.count > 0) {
            if (it->second.signature != std::type_index(typeid(T))) SignatureError(key);
            const auto& current = *std::static_pointer_cast<const std::vector<Cb<T>>>(it->second.list);
            next->reserve(current.size() + 1);
            *next = current;
        }
        next->push_back(callback);
        Combination c{std::type_index(typeid(T)), next, next->size()};
        if (it != map.end())
            it->second = std::move(c);
        else
            map.emplace(std::string(key), std::move(c));
    }

    template <typename T>
    static void Remove(std::string_view key, const Cb<T>& callback) {
        if (key.empty()) return;
        Map& map = Listeners();
        auto it = map.find(key);
        if (it == map.end()) return;
        if (it->second.count == 0) return;
        if (it->second.signature != std::type_index(typeid(T))) SignatureError(key);
        const auto& current = *std::static_pointer_cast<const std::vector<Cb<T>>>(it->second.list);
        for (size_t i = current.size(); i-- > 0;) {
            if (current[i] == callback) {
                auto next = std::make_shared<std::vector<Cb<T>>>(current);
                next->erase(next->begin() + static_cast<long>(i));
                it->second = Combination{it->second.signature, next, next->size()};
                return;
            }
        }
    }
};

}  // namespace BaseFramework
