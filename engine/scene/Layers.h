#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 physics and render layers and their names (9 is "Fragment").
class LayerMask {
public:
    /// The layer with that name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" when unnamed.
    static const std::string& LayerToName(int layer);
    /// The mask with the bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
