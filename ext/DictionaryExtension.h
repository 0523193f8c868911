#pragma once
#include <string>

#include "core/log/Log.h"
#include "ext/ExtText.h"

namespace BaseFramework {

/// Operations on dictionaries (std::map, std::unordered_map, or any map with the same
/// interface); an absent dictionary is a null pointer.
class DictionaryExtension {
public:
    DictionaryExtension() = delete;
    static constexpr const char* TAG = "DictionaryExtension";

    template <typename M>
    static bool IsNullOrEmpty(const M* dictionary) { return !dictionary || dictionary->empty(); }
    template <typename M>
    static bool IsNotNullAndEmpty(const M* dictionary) { return !IsNullOrEmpty(dictionary); }
    template <typename M>
    static bool IsEmptyOrNull(const M* dictionary) { return IsNullOrEmpty(dictionary); }
    template <typename M>
    static bool IsNotEmptyAndNull(const M* dictionary) { return !IsNullOrEmpty(dictionary); }

    /// action(key, value) for every entry in the dictionary's order; absent: "Dictionary is null".
    template <typename M, typename F>
    static void ForEach(M* dictionary, F&& action) {
        if (!dictionary) return WarnNull();
        for (auto& [key, value] : *dictionary) action(key, value);
    }

    /// Adds each entry of source whose key is missing, and replaces existing values only when
    /// isOverride; an absent dictionary or an absent or empty source logs "Dictionary is null"
    /// and changes nothing. Returns the dictionary.
    template <typename M>
    static M* AddRange(M* dictionary, const M* source, bool isOverride = false) {
        if (!dictionary || !source || source->empty()) {
            WarnNull();
            return dictionary;
        }
        for (const auto& [key, value] : *source) {
            if (isOverride) {
                dictionary->insert_or_assign(key, value);
            } else {
                dictionary->try_emplace(key, value);
            }
        }
        return dictionary;
    }

    /// "{[key, value],[key, value]}"; "{}" for an absent or empty dictionary.
    template <typename M>
    static std::string ToCustomString(const M* dictionary) {
        std::string out = "{";
        if (dictionary) {
            bool first = true;
            for (const auto& [key, value] : *dictionary) {
                if (!first) out += ',';
                first = false;
                out += '[' + ExtText(key) + ", " + ExtText(value) + ']';
            }
        }
        return out + '}';
    }

private:
    static void WarnNull() { Log::W(TAG, "Dictionary is null"); }
};

}  // namespace BaseFramework
