#pragma once
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class UIImage;
class UIRect;
class UIText;
}  // namespace engine

/// The start-up screen on dialog layer 0: a bar that fills to 600 units in 2 s with its
/// percentage, while the saved location loads behind it; when full it opens the main screen and
/// starts the fight. Content fields "imgFill" (the bar's image) and "txt" (the percentage).
class LoadingDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float FULL_WIDTH = 600;    ///< the bar's width when full
    static constexpr float FILL_SECONDS = 2;    ///< game seconds to fill it

    engine::Ref<engine::UIImage> imgFill;  ///< the fill bar
    engine::Ref<engine::UIText> txt;       ///< the percentage
    engine::Ref<engine::UIRect> rect;      ///< imgFill's rectangle, taken at creation

    void OnCreate() override;  ///< the dialog's step, then rect
    void OnStart() override;   ///< starts the fill, then the saved location (ResumeFight)

    /// The fill's update: txt = the width / 6, rounded up, as "{0}%".
    void OnFillUpdate();
    /// The fill's end: closes, opens the main screen, the guide's step, then "fighting" unless
    /// the building is already down.
    void OnFill();
};
