// The busy battle the benchmarks measure: a scratch copy of the built content whose tables put
// location 0 in the largest scene with five catapults, a half-second interval, four fragments a
// bomb and fragments of 1 hit point, so that a few dozen fragments are always in flight. Include
// it in one source file of a benchmark program.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/CatapultModule.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "engine/store/KeyValueStore.h"

namespace busy {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// Rewrites the cells of `column` in the CSV `file`: edit(row, old) gives the new text.
inline void EditColumn(const fs::path& file, const std::string& column,
                       const std::function<std::string(int, const std::string&)>& edit) {
    std::istringstream text(Slurp(file));
    std::ostringstream result;
    int target = -1;
    std::string line;
    for (int row = -1; std::getline(text, line); ++row) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        if (row < 0) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == column) target = static_cast<int>(i);
        } else if (target >= 0 && target < static_cast<int>(cells.size())) {
            cells[static_cast<std::size_t>(target)] = edit(row, cells[static_cast<std::size_t>(target)]);
        }
        for (std::size_t i = 0; i < cells.size(); ++i) result << (i ? "," : "") << cells[i];
        result << "\n";
    }
    std::ofstream(file, std::ios::binary) << result.str();
}

/// The built content; SIEGEWORKS_BENCH_CONTENT names another build's (its tools beside it), so
/// that two builds can be timed against each other on the same machine.
inline fs::path BuiltContent() {
    const char* other = std::getenv("SIEGEWORKS_BENCH_CONTENT");
    return other && *other ? fs::path(other) : fs::path(SIEGEWORKS_CONTENT_DIR);
}

/// The content copy with the busy tables (in the temp folder, named after `name` and the
/// process), or empty when the table tool failed.
inline fs::path Content(const std::string& name) {
    const fs::path built = BuiltContent();
    const fs::path copy = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(built, copy, fs::copy_options::recursive);
    const fs::path csv = copy / "BenchCsv";
    fs::create_directories(csv);
    for (const char* table : {"MapBean", "AtkPowerBean", "AtkSpdBean", "AtkNumBean"})
        fs::copy_file(copy / "Config" / (std::string(table) + ".csv"), csv / (std::string(table) + ".csv"));
    // The largest building is the last scene's.
    int lastScene = 0;
    EditColumn(csv / "MapBean.csv", "SceneID", [&](int row, const std::string& v) {
        lastScene = std::max(lastScene, std::stoi(v));
        return row == 0 ? std::string("LAST") : v;
    });
    EditColumn(csv / "MapBean.csv", "SceneID", [&](int, const std::string& v) { return v == "LAST" ? std::to_string(lastScene) : v; });
    EditColumn(csv / "MapBean.csv", "HP", [](int, const std::string&) { return std::string("1"); });
    EditColumn(csv / "AtkSpdBean.csv", "SpdIntervalTime", [](int, const std::string&) { return std::string("0.50"); });
    EditColumn(csv / "AtkNumBean.csv", "NumVal", [](int, const std::string&) { return std::string("5"); });
    // Four fragments a bomb: about 60 in flight.
    EditColumn(csv / "AtkPowerBean.csv", "PowerVal", [](int row, const std::string& v) { return row == 0 ? std::string("4") : v; });
    const std::string tool = built.parent_path().string() + "/tools/tables/siegeworks_tables";
    const std::string command = tool + " " + csv.string() + " " + (copy / "Config" / "Bean").string() + " >/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return copy;
}

/// A fresh building of the current location, fighting (the caller warms it up with frames).
inline void RestartBuilding() {
    engine::KeyValueStore::Default().SetInt(BuildingStore::FlagKey(SceneManager::locationSceneData->sceneID), 0);
    BuildingModule::instance()->LoadSceneBuildData();
    if (CatapultModule::instance()->battleState != 0)
        BaseFramework::EventManager::InvokeEvent<int>(EventID::BATTLE_STATE_UPDATE, 0);
}

}  // namespace busy
