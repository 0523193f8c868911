#pragma once
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class Button;
class UIText;
}  // namespace engine

/// The ending on dialog layer 8, shown once, when the last location of the last map first
/// falls: the run's time played, buildings flattened and gold earned, and word that the last
/// location keeps paying. One button closes it; the game goes on. Content fields "txtTime",
/// "txtBuildings", "txtGold", "btnPlayOn".
class EndingDialog : public BaseFramework::UI::BaseDialog {
public:
    static void Register(engine::ComponentRegistry& registry);

    static constexpr int LAYER = 8;  ///< above the main screen and the settlement

    engine::Ref<engine::UIText> txtTime;
    engine::Ref<engine::UIText> txtBuildings;
    engine::Ref<engine::UIText> txtGold;
    engine::Ref<engine::Button> btnPlayOn;

    /// Opens the dialog; nullptr when it cannot be made.
    static EndingDialog* Show();

    void OnStart() override;  ///< binds the button, writes the figures
    /// Writes the statistics into the texts.
    void Refresh();
    /// Closes the dialog.
    void OnBtnPlayOn();
};
