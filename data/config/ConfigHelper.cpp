/*
 * The part of the table cache that doesn't depend on the record type: it builds keys, fetches a
 * table's bytes and reports failures. LoadConfig in the header calls MakeKey, then ReadTable, and
 * passes any exception to LogLoadError.
 */
#include "data/config/ConfigHelper.h"

#include <stdexcept>

#include "core/log/Text.h"
#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

std::string ConfigHelper::MakeKey(std::string_view typeName, std::string_view variant) {
    static constexpr std::string_view BEAN = "Bean";
    if (variant.empty()) return std::string(typeName);
    std::string key;
    size_t start = 0;
    // The search runs over typeName and not over the key being built, so a variant that itself
    // contains "Bean" is not expanded again. "MapBean" with variant "X" gives "MapXBean".
    for (size_t at = typeName.find(BEAN); at != std::string_view::npos; at = typeName.find(BEAN, start)) {
        key.append(typeName.substr(start, at - start)).append(variant).append(BEAN);
        start = at + BEAN.size();
    }
    key.append(typeName.substr(start));
    return key;
}

const std::string& ConfigHelper::ReadTable(const std::string& key) {
    const std::string path = std::string(_configPath) + key;
    auto* asset = engine::World::Current().GetResources().Load<engine::TextAsset>(path);
    // LoadConfig catches this and turns it into a logged content fault.
    if (!asset) throw std::runtime_error("no resource at " + path);
    // A reference into the asset, not a copy; LoadConfig deserializes from it at once.
    return asset->bytes;
}

void ConfigHelper::LogError(const std::string& message) { engine::EngineLog::Error(message); }

void ConfigHelper::LogLoadError(const std::string& key, const std::string& why) {
    engine::EngineLog::Error("[ConfigHelper] LoadConfig<" + key + ">, " + why);
    // The game cannot run without its tables: start-up stops on this.
    engine::ContentFaults::Report(std::string(_configPath) + key + ": " + why);
}

void ConfigHelper::LogIndexError(const std::string& key, int index, size_t count) {
    engine::EngineLog::Error(
        BaseFramework::Format("[ConfigHelper] GetConfig<{0}>, index:{1}, maxCount:{2}", key, index, count));
}
