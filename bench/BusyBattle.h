// The busy battle the benchmarks measure: a scratch copy of the built content whose tables put
// location 0 in the largest scene with five catapults, a half-second interval, eight fragments a
// bomb and fragments of 1 hit point. A Keeper holds it at its busiest between the measured
// frames: landed fragments are put back where they stood, and a fallen building is rebuilt, so
// that every measured frame has the whole building in play and 40 to 80 fragments in flight.
// Include it in one source file of a benchmark program.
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

#include "battle/BuildingGo.h"
#include "battle/BuildingModule.h"
#include "battle/BuildingStore.h"
#include "battle/CatapultModule.h"
#include "battle/Fragment.h"
#include "battle/SceneManager.h"
#include "core/event/EventID.h"
#include "core/event/EventManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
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
    // Eight fragments a bomb: 40 to 80 in flight.
    EditColumn(csv / "AtkPowerBean.csv", "PowerVal", [](int row, const std::string& v) { return row == 0 ? std::string("8") : v; });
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

/// Fragments of the current building standing and in flight, and all it has.
struct Census {
    int standing = 0, flying = 0, total = 0;
};

inline BuildingGo* Building() { return BuildingModule::instance()->atkTargetBuildingGo.Get(); }

inline Census Count() {
    Census c;
    BuildingGo* b = Building();
    if (!b) return c;
    for (const auto& part : b->linkNodes)
        for (const auto& node : part.nodes) {
            engine::SceneObject* f = node.Get();
            if (!f) continue;
            ++c.total;
            if (!f->IsActiveSelf()) continue;
            if (f->GetLayer() == engine::LAYER_FRAGMENT) ++c.standing;
            else if (const Fragment* fragment = f->GetComponent<Fragment>(); fragment && fragment->isSeparate) ++c.flying;
        }
    return c;
}

/// Holds the busy battle at its busiest between measured frames. Before each measured frame,
/// Prepare runs unmeasured frames until the building stands whole but for what is in flight and
/// 40 to 80 fragments fly: landed fragments go back to their places as they were at the start,
/// and a building whose last part has fallen is rebuilt.
class Keeper {
public:
    static constexpr int MIN_FLYING = 40, MAX_FLYING = 80;
    /// The largest building has 391 fragments: with 80 in flight, 311 still stand.
    static constexpr int MIN_STANDING = 300;

    /// `frame` runs one game frame (and whatever the benchmark does beside it).
    explicit Keeper(std::function<void()> frame) : _frame(std::move(frame)) {}

    /// A fresh building, fighting, its places noted.
    void Rebuild() {
        RestartBuilding();
        _places.clear();
        _building = Building();
        if (!Building()) return;
        for (const auto& part : Building()->linkNodes)
            for (const auto& node : part.nodes)
                if (engine::SceneObject* f = node.Get())
                    _places.push_back({node, f->GetTransform()->GetLocalPosition(), f->GetTransform()->GetLocalRotation()});
        ++rebuilds;
    }

    /// Runs unmeasured frames until the battle is busy; false if it never gets there.
    bool Prepare() {
        for (int guard = 0; guard < 3000; ++guard) {
            BuildingGo* b = _building.Get();
            if (!b || Building() != b || b->CheckIFOver() || !b->targetFragment.Get()) Rebuild();
            PutBackLanded();
            const Census c = Count();
            if (c.flying >= MIN_FLYING && c.flying <= MAX_FLYING && c.standing >= MIN_STANDING) {
                last = c;
                return true;
            }
            _frame();
        }
        return false;
    }

    Census last;       ///< the census before the frame Prepare readied
    int rebuilds = 0;  ///< buildings made since the keeper began

private:
    struct Place {
        engine::Ref<engine::SceneObject> fragment;
        engine::Vec3 position;
        engine::Quat rotation;
    };

    // A fragment that landed has paid and hidden itself: it stands again as it stood at the start.
    void PutBackLanded() {
        for (const Place& p : _places) {
            engine::SceneObject* f = p.fragment.Get();
            if (!f || f->IsActiveSelf()) continue;
            Fragment* fragment = f->GetComponent<Fragment>();
            if (!fragment || !fragment->isSeparate) continue;
            if (engine::Rigidbody* body = f->GetComponent<engine::Rigidbody>()) f->GetWorld().DestroyImmediate(body);
            fragment->isSeparate = fragment->isMove = false;
            fragment->rdBody = nullptr;
            fragment->InitData(0);
            fragment->UpdateSerialData();
            f->SetLayer(engine::LAYER_FRAGMENT);
            f->GetTransform()->SetLocalPosition(p.position);
            f->GetTransform()->SetLocalRotation(p.rotation);
            if (engine::Collider* c = f->GetComponent<engine::Collider>()) {
                c->SetTrigger(false);
                c->SetEnabled(true);
            }
            f->SetActive(true);
        }
    }

    std::function<void()> _frame;
    engine::Ref<BuildingGo> _building;
    std::vector<Place> _places;
};

}  // namespace busy
