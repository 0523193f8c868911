#pragma once
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine
class GuideMask;

/// The tutorial's overlay dialog: focuses its mask on one target. Content: "viewRoot", "mask" (paths).
class GuideDialog : public BaseFramework::UI::BaseDialog {
public:
    /// Registers the type with the dialog's content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::Transform> viewRoot;  ///< the layout's view root
    engine::Ref<GuideMask> mask;              ///< the full-screen mask

    /// Type 7 hides the mask and the finger; any other shows the mask focused on tf.
    void FoucsOn(engine::Transform* tf, int type, bool isUI, float size);
};

/// Registers GuideDialog and GuideMask (after the dialog framework). Calling again does nothing.
void RegisterGuideComponents(engine::ComponentRegistry& registry);
