#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class ComponentRegistry;
class Transform;
class UIRect;
class UIText;
}  // namespace engine
class GuideMask;

/// The tutorial's overlay dialog: focuses its mask on one target and shows a short hint beside
/// it. A press that the mask catches (outside the focus) calls onPressOutside. Content:
/// "viewRoot", "mask", "hintPanel", "txtHint" (paths).
class GuideDialog : public BaseFramework::UI::BaseDialog, public engine::PointerDownHandler {
public:
    /// Registers the type with the dialog's content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::Transform> viewRoot;  ///< the layout's view root
    engine::Ref<GuideMask> mask;              ///< the full-screen mask
    engine::Ref<engine::UIRect> hintPanel;    ///< the hint's panel (hidden without a hint)
    engine::Ref<engine::UIText> txtHint;      ///< the hint
    std::function<void()> onPressOutside;     ///< a press the mask caught

    /// Type 7 hides the mask and the finger; any other shows the mask focused on tf.
    void FoucsOn(engine::Transform* tf, int type, bool isUI, float size);
    /// Shows `hint` and places it and the finger around a UI target (GuidePlacement): neither
    /// covers the target, the other or the `keepClear` rectangles, and both stay on screen. An
    /// empty hint hides the panel.
    void ShowHint(const std::string& hint, engine::Transform* target, const std::vector<engine::Transform*>& keepClear = {});
    void OnPointerDown(engine::PointerEventData& e) override;  ///< calls onPressOutside
};

/// Registers GuideDialog and GuideMask (after the dialog framework). Calling again does nothing.
void RegisterGuideComponents(engine::ComponentRegistry& registry);
