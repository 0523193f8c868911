// The layers of the tree, lowest first: a folder includes only folders of lower layers (and
// itself). The table is the picture the README draws; a new folder gets its place here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> LAYER = {
    // The engine layer, over the libraries.
    {"engine/core", 0}, {"engine/math", 0}, {"engine/crypto", 0},
    {"engine/scene", 1},
    {"engine/resources", 2}, {"engine/store", 2}, {"engine/platform", 2}, {"engine/input", 2},
    {"engine/particles", 2}, {"engine/net", 2}, {"engine/attribution", 2},
    {"engine/audio", 3}, {"engine/physics", 3}, {"engine/animation", 3},
    {"engine/render", 4},
    {"engine/ui", 5},
    {"engine/tween", 6},
    {"engine/runtime", 7},
    // The game and its framework, over the engine.
    {"core", 10}, {"numbers", 10},
    {"platform", 11},
    {"data", 12},
    {"res", 13},
    // The UI framework (dialogs, click binding, grey-out, fitting, input helpers, effects) sits
    // below the battle, which opens dialogs; the game's screens sit above it, reading the battle.
    {"ui", 14},
    {"battle", 15}, {"ext", 15},
    {"ui/screens", 16},  // ui/main, ui/dialog, ui/hud
    {"app", 17},
};

// The folders of the game's screens, which stand apart from the rest of ui/ (its framework).
bool IsScreenFolder(const std::string& folder) {
    return folder == "ui/main" || folder == "ui/dialog" || folder == "ui/dialogs" || folder == "ui/hud" ||
           folder == "ui/screens";
}

// "engine/<area>" for the engine's folders, "ui/<screens>" for the screens, the top folder for
// the rest.
std::string FolderOf(const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos) return path;
    std::string top = path.substr(0, slash);
    if (top != "engine" && top != "ui") return top;
    size_t next = path.find('/', slash + 1);
    std::string area = next == std::string::npos ? top : path.substr(0, next);
    if (top == "ui") return IsScreenFolder(area) ? "ui/screens" : top;  // the screens are one layer
    return area;
}

TEST(Layers, NoFolderIncludesAFolderAboveOrBesideIt) {
    const fs::path source = SIEGEWORKS_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+/[^"]+)")re");
    std::vector<std::string> faults;
    for (const char* top : {"engine", "core", "numbers", "platform", "data", "res", "battle", "ext", "ui", "app"}) {
        if (!fs::exists(source / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / top)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            const std::string file = fs::relative(entry.path(), source).string();
            const std::string from = FolderOf(file);
            auto fromLayer = LAYER.find(from);
            if (fromLayer == LAYER.end()) {
                faults.push_back(file + ": folder " + from + " has no layer in the table");
                continue;
            }
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                const std::string to = FolderOf(m[1].str());
                if (to == from) continue;
                auto toLayer = LAYER.find(to);
                if (toLayer == LAYER.end()) continue;  // not one of ours (a library)
                if (toLayer->second >= fromLayer->second) faults.push_back(file + " includes " + m[1].str());
            }
        }
    }
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
