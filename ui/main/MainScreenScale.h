#pragma once
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class ComponentRegistry;
class Transform;
class UIRect;
class UIText;
}  // namespace engine

class MainDialog;

/// Lays the main screen out at the player's UI scale (BaseDialog::PanelScale) within the window.
/// The top bar's buttons and gold panel grow about their corners, the gold panel giving up width
/// to stay between them; the page view grows upwards while the battle keeps BATTLE_SHARE of the
/// screen's height; each page's panel and the upgrade cards take the scale inside the page's
/// width: what they hold reflows narrower (fewer tiles a row, narrower rows, texts shrunk to their
/// box but never below their size at 100 %) and their lists scroll where the height runs out.
/// Added to the main screen by MainDialog; lays out again whenever the scale or the screen changes.
class MainScreenScale final : public engine::Behaviour {
public:
    static void Register(engine::ComponentRegistry& registry);

    /// The share of the screen's height the battle keeps however large the pages grow.
    static constexpr float BATTLE_SHARE = 0.25f;
    /// The share of a page's width its panel may take.
    static constexpr float PAGE_SHARE = 0.96f;
    /// Page units an upgrade card may take across (the cards stand this far apart).
    static constexpr float CARD_ROOM = 236;

    /// How many times its authored height the page view takes: `scale`, as far as the battle
    /// keeps BATTLE_SHARE of `canvasHeight` above it with `bars` units of the screen taken by the
    /// bars; never less than 1.
    static float PageGrowth(float scale, float canvasHeight, float bars, float pageHeight);

    /// Lets the vertical scroll view holding `content` scroll only while the content is taller
    /// than the view (a drag across a list that fits still turns the pages); a list that fits
    /// shows from its top.
    static void ScrollOnlyWhenTaller(engine::UIRect* content);

    void OnUpdate() override;  ///< lays out again when the scale or the screen changed
    /// Lays the main screen out at `scale` now.
    void Apply(float scale);

private:
    struct Authored {
        engine::Ref<engine::UIRect> rect;
        engine::Vec2 position, size;
        engine::Vec3 scale;
    };
    struct AuthoredText {
        engine::Ref<engine::UIText> text;
        int size;
        float floor;  // the size at which it shows as large as at 100 %
    };
    MainDialog* Main() const;
    /// The layout the rectangle had before this first changed it, put back.
    Authored Restore(engine::UIRect* rect);
    /// Narrows `rect`'s children across by `ratio` (positions and widths), and theirs, but not the
    /// clones the pages lay out themselves; their texts fit their boxes at no less than `floor`
    /// times their size.
    void Reflow(engine::UIRect* rect, float ratio, float floor);
    void ReflowText(engine::Transform* t, float floor);
    /// ReflowText on every text under `t`.
    void FitTextsUnder(engine::Transform* t, float floor);
    void FitTexts();
    void TopBar(MainDialog& main, float scale, float width);
    void Pages(MainDialog& main, float scale, float height);

    std::vector<Authored> _authored;
    std::vector<AuthoredText> _texts;
    float _scale = 0;
    engine::Vec2 _screen{};
    float _sinceFit = 0;
};
