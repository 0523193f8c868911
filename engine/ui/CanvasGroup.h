#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {

class ComponentRegistry;
class SceneObject;

/// Fades, disables or makes touch-through a whole piece of UI: its object and everything below.
/// Groups nest: alphas multiply, and any group that is not interactable or does not block ray
/// casts decides for everything below it.
///
/// Content: "alpha" (0..1, default 1), "interactable" (true), "blocksRaycasts" (true).
class CanvasGroup final : public Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(ComponentRegistry& registry);

    /// Multiplies the alpha of everything drawn below (0..1).
    float GetAlpha() const { return _alpha; }
    /// Clamped to 0..1.
    void SetAlpha(float alpha);
    /// False: the selectables below cannot be used.
    bool IsInteractable() const { return _interactable; }
    /// Selectables below refresh their look at once.
    void SetInteractable(bool on);
    /// False: the graphics below let touches through to what lies beneath.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    /// Whether every enabled group on the object and its ancestors is interactable.
    static bool AllowsInteraction(const SceneObject& object);

    void OnEnable() override;   ///< a non-interactable group starts counting
    void OnDisable() override;  ///< and stops

private:
    void RefreshSelectables();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
