#pragma once
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "ui/framework/BaseDialog.h"

namespace engine {
class ComponentRegistry;
class UIRect;
class UIText;
}  // namespace engine
class NumberTip;

/// The small panel that shows a number's full value beside the pointer, on top of dialog layer 10. It takes no touches; a press anywhere closes it. Content fields
/// "panel" (the rectangle that fits the text), "txtValue".
class TipDialog : public BaseFramework::UI::BaseDialog {
public:
    /// Registers the type with the dialog's content fields.
    static void Register(engine::ComponentRegistry& registry);

    static constexpr int LAYER = 10;
    /// Canvas units between the pointer and the panel's near corner, and the margin kept to the
    /// screen's edges.
    static constexpr float OFFSET = 24, MARGIN = 8;
    /// Canvas units around the text inside the panel.
    static constexpr float PAD_X = 22, PAD_Y = 14;

    engine::Ref<engine::UIRect> panel;
    engine::Ref<engine::UIText> txtValue;

    /// Opens the panel with text for owner, beside the screen point (pixels, origin bottom-left).
    static void ShowFor(NumberTip* owner, const std::string& text, engine::Vec2 screenPoint);
    /// Closes the panel if it shows owner's value.
    static void HideFor(const NumberTip* owner);
    /// Whether the panel is open for owner.
    static bool IsShowingFor(const NumberTip* owner);
    /// New text in the open panel, which stays where its pointer was.
    static void Refresh(const std::string& text);
    /// The open panel, or nullptr.
    static TipDialog* Showing();

    /// Fits the panel to text and places it beside the point: above and to the right of the
    /// pointer, flipped to the other side where that would leave the screen, and kept on it.
    void Place(const std::string& text, engine::Vec2 screenPoint);
    void OnUpdate() override;  ///< a press closes the panel

private:
    engine::Ref<NumberTip> _owner;
    engine::Vec2 _point;
};
