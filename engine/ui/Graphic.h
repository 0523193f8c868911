#pragma once
#include <memory>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;
class Material;
class UIDrawList;
class UIRect;

/// What a graphic needs to put itself in the frame's UI draw list.
struct UIDrawContext {
    UIDrawList* list = nullptr;
    Mat4 toScreen;          ///< the graphic's local space to screen pixels
    float alpha = 1;        ///< the product of the enclosing canvas groups' alphas
    float pixelScale = 1;   ///< screen pixels per canvas unit (the root canvas's scale)
};

/// Base of everything the UI draws (images, texts): a colour, an optional material and whether
/// it takes part in UI ray casts. Lives on an object whose transform is a UIRect; graphics on
/// other objects are neither drawn nor hit.
///
/// Content: "color" ("#RRGGBB" or a list), "material" (a material path or object), "raycastTarget".
class Graphic : public Behaviour {
public:
    /// Registers the base's content fields (for the graphics that inherit them).
    static void Register(ComponentRegistry& registry);

    /// The colour drawn (multiplied with a sprite's pixels).
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// nullptr: the UI's default material.
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
    /// False: ray casts pass through this graphic.
    bool IsRaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    /// A colour multiplied over `color` by transitions (a button's tint); white when unused.
    Color GetTint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    /// The object's UIRect, or nullptr.
    UIRect* GetRect() const;
    /// The colour drawn: colour × tint, alpha scaled by the groups.
    Color DrawColor(float groupAlpha) const;

    /// Adds this graphic's quads to the draw list (called by the UI system in draw order).
    virtual void Draw(const UIDrawContext& context) = 0;
    /// Whether the screen point hits this graphic; the rectangle by default.
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    Color _color = Color::White();
    std::shared_ptr<Material> _material;
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace engine
