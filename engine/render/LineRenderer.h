#pragma once
#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;

/// A ribbon through a list of points that always faces the camera (guide arrows, trails).
class LineRenderer final : public Behaviour {
public:
    static void Register(ComponentRegistry& registry);

    std::vector<Vec3> positions;        ///< content "positions"
    bool useWorldSpace = true;          ///< content "useWorldSpace": else the points follow the object
    float startWidth = 0.1f;            ///< content "startWidth"
    float endWidth = 0.1f;              ///< content "endWidth"
    Color startColor = Color::White();  ///< content "startColor"
    Color endColor = Color::White();    ///< content "endColor"
    /// Content "material"; nullptr draws with the plain "Line" shader.
    std::shared_ptr<Material> material;
    LineTextureMode textureMode = LineTextureMode::Stretch;  ///< content "textureMode": "Stretch" or "Tile"
    /// Content "textureOffset": moves the texture along (x) and across (y) the line; animate x to
    /// scroll a dashed or arrow sheet.
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};            ///< content "textureScale"

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int GetPositionCount() const { return static_cast<int>(positions.size()); }

    /// This line's own copy of its material (made from the shared one, or a plain "Line", on first
    /// call), so that a texture sheet's cell ("_MainTex_ST") can change per line.
    Material& GetInstanceMaterial();

private:
    bool _ownsMaterial = false;
};

}  // namespace engine
