/*
 * Keeps one process-wide table of 32 layer names, which the lookups scan and SetLayerName edits in
 * place.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[2] = "Ignore Raycast";
        n[5] = "UI";
        n[9] = "Fragment";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? Names()[static_cast<size_t>(layer)] : empty;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Unsigned, so that layer 31 can be shifted into the top bit; "Default" and "UI" together give
    // 1 | 32 = 33.
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
