#include "app/WindowPlacement.h"

#include <fstream>

#include "engine/core/Log.h"

namespace {
constexpr int MIN_SIDE = 64;
constexpr int MAX_SIDE = 8192;
}  // namespace

// One line "width height x y": a damaged or hand-edited file is ignored, never a reason to open a
// window of no size.
std::optional<WindowPlacement> WindowPlacement::Load(const std::filesystem::path& dataFolder) {
    std::ifstream in(dataFolder / FILE_NAME);
    WindowPlacement p;
    if (!(in >> p.width >> p.height >> p.x >> p.y)) return std::nullopt;
    if (p.width < MIN_SIDE || p.width > MAX_SIDE || p.height < MIN_SIDE || p.height > MAX_SIDE) return std::nullopt;
    return p;
}

bool WindowPlacement::Save(const std::filesystem::path& dataFolder) const {
    std::ofstream out(dataFolder / FILE_NAME, std::ios::trunc);
    out << width << ' ' << height << ' ' << x << ' ' << y << '\n';
    if (out.flush()) return true;
    engine::EngineLog::Warning("[Window] cannot keep the window's place in " + (dataFolder / FILE_NAME).string());
    return false;
}
