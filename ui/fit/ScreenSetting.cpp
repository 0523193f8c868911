/*
 * Supplies the UI's ideal screen size and default match from a JSON record in content.
 * RegisterLoader installs the function that turns the file into a ScreenSetting, and instance asks
 * the resource manager for the record on each call, falling back to the default values when it
 * gets none.
 */
#include "ui/fit/ScreenSetting.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "res/ResourceManager.h"

// Built during static initialisation, so a static initialiser in another source file may run
// earlier and should not read it.
const std::string ScreenSetting::SETTING_FILE_PATH = std::string(SETTING_PATH) + "ScreenSetting.asset";

const ScreenSetting& ScreenSetting::instance() {
    // The database caches the record; asking it each time follows an unload without a dangling copy.
    if (ScreenSetting* loaded = BaseFramework::ResourceManager::LoadAsset<ScreenSetting>(SETTING_NAME)) return *loaded;
    // Made once, on the first miss, whereas the error line is written on each miss.
    static const ScreenSetting defaults;
    BaseFramework::Log::E("ScreenSetting", "no \"ScreenSetting\" record in content; using the ideal 750 x 1334, match 0.5");
    return defaults;
}

void ScreenSetting::RegisterLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Resources::RegisterLoader<ScreenSetting>({".json"}, [](const engine::AssetLoadRequest& request)
                                                                    -> std::unique_ptr<engine::Asset> {
        std::ifstream in(request.file, std::ios::binary);
        if (!in) return nullptr;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The last argument turns parse exceptions off: malformed text yields a discarded value,
        // which the check below reports.
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        engine::LoadContext ctx;
        ctx.file = request.path;
        ctx.resources = &request.resources;
        if (json.is_discarded() || !json.is_object()) ctx.Fail("", "expected a JSON object");
        auto setting = std::make_unique<ScreenSetting>();
        // A field absent from the record keeps its default, for example 750 for
        // idealScreenSizeMin.
        for (auto& [key, value] : json.items()) {
            if (key == "idealScreenSizeMin")
                engine::FieldCodec<float>::Load(value, setting->idealScreenSizeMin, ctx, key);
            else if (key == "idealScreenSizeMax")
                engine::FieldCodec<float>::Load(value, setting->idealScreenSizeMax, ctx, key);
            else if (key == "defaultMatch")
                engine::FieldCodec<float>::Load(value, setting->defaultMatch, ctx, key);
            else
                ctx.Fail(key, "unknown field");
        }
        // The ideal sides become divisors in ScreenSizeManager, so 0 would spoil its ratios and
        // logarithms. The match needs no check here because it is clamped there.
        if (setting->idealScreenSizeMin <= 0 || setting->idealScreenSizeMax <= 0)
            ctx.Fail("idealScreenSizeMin", "the ideal sides must be above 0");
        return setting;
    });
}
