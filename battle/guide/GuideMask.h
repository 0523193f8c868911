#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIImage.h"

namespace engine {
class Material;
class Transform;
class UIRect;
}  // namespace engine

/// The guide's full-screen overlay: drawn in "_Color" with a clear circle around the focus
/// ("_Origin": offset from the screen's middle in pixels, size), it lets touches through only
/// where the focus type says, and bobs a finger over the target. Content: the image's fields
/// and "btn", "finger" (paths), "black", "white".
class GuideMask : public engine::UIImage, public engine::RaycastFilter {
public:
    /// Registers the type with the image's content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::Transform> target;  ///< the object in focus
    engine::Ref<engine::UIRect> btn;        ///< over the target; a world target's pass area
    engine::Ref<engine::UIRect> finger;     ///< the pointing finger (with its own canvas)
    engine::Ref<engine::UIRect> rect;       ///< the rectangle last tested for a UI target
    engine::Vec4 v4{1, 1, 1, 1};            ///< the value last given to "_Origin"
    bool isUI = false;                      ///< the target is a UI element
    std::shared_ptr<engine::Material> mat;  ///< this mask's own copy of its material
    int Force = 0;                          ///< the focus type last set
    engine::Color black{0, 0, 0, 0.7f};     ///< overlay of the dark types
    engine::Color white{0, 0, 0, 0};        ///< overlay of the clear types

    void OnCreate() override;  ///< makes the material this mask's own
    /// Focuses on target with a type (1..6, others as 0), UI or world, and a size in reference
    /// units; the finger shows for types 2, 4 and 6, pointing down from above the target until
    /// PlaceFinger places it.
    void SetMat(engine::Transform* focus, int type, bool ui, float size);
    /// Puts the fingertip at `tipNear` (reference units from the screen's middle) bobbing out to
    /// `tipFar`; `below`: the finger stands under its target, pointing up.
    void PlaceFinger(engine::Vec2 tipNear, engine::Vec2 tipFar, bool below);
    /// True when the mask catches a touch at the screen point.
    bool IsRaycastLocationValid(engine::Vec2 sp) override;
    /// The target's offset from the screen's middle in pixels.
    engine::Vec2 GetScreenPos_Center(engine::Transform* tf) const;
    /// Gives the shader the screen's size, then draws the overlay.
    void Draw(const engine::UIDrawContext& context) override;
};
