#include "app/BootCheck.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/TableRow.h"
#include "data/config/ConfigHelper.h"
#include "data/player/CounterInfo.h"
#include "engine/core/ContentFaults.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace fs = std::filesystem;

namespace {

// The prototypes the first minutes of play cannot do without, whatever the folders hold: a
// missing one would only be met inside a hook, whose guard logs it and leaves a dead game.
constexpr const char* REQUIRED[] = {
    "Dialog/DialogRoot",          "Dialog/LoadingDialog",          "Dialog/MainDialog",
    "Dialog/HudDialog",           "Dialog/SettleDialog",           "Dialog/MessageBoxDialog",
    "Dialog/ToastDialog",         "PoolPrototype/Catapult/CatapultGo", "PoolPrototype/Bomb/BombGo",
    "PoolPrototype/Effect/ExplosionGo", "PoolPrototype/Effect/DustGo", "PoolPrototype/HUD/TextHUD",
    "PoolPrototype/AudioSourceCell",
};

// Every prototype file under `folder` of the content, as resource paths, in a stable order; the
// buildings are left to the saved location's own check (there is one per location).
std::vector<std::string> PrototypesUnder(const fs::path& root, const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (it->is_directory(ec) && file.filename() == "Building") {
            it.disable_recursion_pending();
            continue;
        }
        if (file.extension() != ".json" || file.stem().extension() == ".controller") continue;
        fs::path relative = file.lexically_relative(root);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The saved location, read without making the record (a refused start must not write a save).
std::int32_t SavedLocation() {
    if (!engine::KeyValueStore::Default().HasKey(CounterInfo::Key())) return 0;
    try {
        return PlayerDataInfo::DoLoad<CounterInfo>(CounterInfo::Key())->locationID;
    } catch (const std::exception&) {
        return 0;  // the record's own load keeps its text aside and starts over at location 0
    }
}

// Loads one prototype (with the textures, materials and controllers it names); the first fault
// as one line, nothing when it loads.
std::optional<std::string> CheckPrototype(engine::Resources& resources, const std::string& path) {
    try {
        if (!resources.LoadPrototype(path)) return "content error: " + path + " is missing";
    } catch (const engine::ContentError& e) {
        return "content error: " + std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace

BootCheck::BootCheck() {
    engine::ContentFaults::Clear();
    // The root object switches the engine log off as its first act; a fault met before that (a
    // broken atlas of the loading dialog) would otherwise reach standard error as its own line
    // beside the one line this check gives. --verbose keeps every line on standard error still.
    engine::EngineLog::SetEnabled(false);
    _listener = engine::EngineLog::AddListener([this](std::string_view message, engine::LogSeverity severity) {
        if (severity != engine::LogSeverity::Exception) return;
        std::lock_guard lock(_mutex);
        if (!_exception) _exception = std::string(message);
    });
}

BootCheck::~BootCheck() { engine::EngineLog::RemoveListener(_listener); }

std::optional<std::string> BootCheck::Failure() {
    if (std::optional<std::string> fault = TableFailure()) return fault;
    return StartContentFault(ConfigHelper::GetConfig<MapBean>());
}

std::optional<std::string> BootCheck::PrototypeFailure() {
    // The prototypes first: a broken one met by the first frame's hooks is also an exception,
    // and the file and position are the more useful line.
    if (std::optional<std::string> fault = StartContentFault(ConfigHelper::GetConfig<MapBean>())) return fault;
    return ExceptionMet();
}

std::optional<std::string> BootCheck::ExceptionMet() {
    std::lock_guard lock(_mutex);
    if (_exception) return "start-up failed: " + *_exception;
    return std::nullopt;
}

std::optional<std::string> BootCheck::TableFailure() {
    // The tables are read here, at start, rather than when a record first needs a default: a
    // broken one would otherwise give an attack interval of 0 that the next save keeps.
    ConfigHelper::GetConfig<MapBean>();
    ConfigHelper::GetConfig<AtkPowerBean>();
    ConfigHelper::GetConfig<AtkSpdBean>();
    ConfigHelper::GetConfig<AtkNumBean>();
    if (const auto& fault = engine::ContentFaults::First()) return "content error: " + *fault;
    return ExceptionMet();
}

// The first frames open the dialogs and deliver the saved location inside hooks; a fault there
// is caught by the hook guard. Loading the same prototypes here, before the first frame, makes
// the fault a refused start instead.
std::vector<std::string> BootCheck::StartPrototypes(const fs::path& contentRoot) {
    std::vector<std::string> paths(std::begin(REQUIRED), std::end(REQUIRED));
    for (const char* folder : {"Dialog", "PoolPrototype"})
        for (std::string& path : PrototypesUnder(contentRoot, folder))
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
    return paths;
}

std::optional<std::string> BootCheck::StartContentFault(const std::vector<MapBean>& maps) {
    engine::Resources& resources = engine::World::Current().GetResources();
    std::vector<std::string> paths = StartPrototypes(resources.GetRoot());
    if (!maps.empty()) {
        const MapBean& map = maps[TableRow::Of(SavedLocation(), maps.size(), "locationID")];
        paths.push_back("SceneLv/Lv" + std::to_string(map.SceneID));
        paths.push_back("PoolPrototype/Building/BuildingGo" + std::to_string(map.SceneID));
    }
    for (const std::string& path : paths)
        if (std::optional<std::string> fault = CheckPrototype(resources, path)) return fault;
    return std::nullopt;
}
