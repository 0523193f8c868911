#pragma once
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class ComponentRegistry;
class ScrollRect;
class UIRect;
class UIText;
}  // namespace engine

/// The achievements page behind the "Bag" tab: every achievement, earned and ahead, with its
/// progress, in a vertical list that scrolls; refreshed twice a second while the page is on
/// screen, and at once when it comes into view.
/// Content: "txtTitle", "list" (the scroll view), "rows" (its content), "row" (the row the others
/// are cloned from: an image with "TxtName", "TxtDesc", "TxtState" and "Bar/Fill"), "rowHeight".
class AchievementPage : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    static constexpr float REFRESH_SECONDS = 0.5f;
    /// Language keys: the title ("{0}" earned, "{1}" in all) and an earned row's state.
    static constexpr int TITLE_KEY = 284, EARNED_KEY = 287;

    /// One achievement as the page shows it.
    struct Row {
        std::string name, description;
        bool earned = false;
        float fraction = 0;  ///< of the way to it, 0..1 (1 when earned)
        std::string state;   ///< "Earned" or "now / target"
    };
    /// The rows for the achievements as the records hold them now, in the list's order.
    static std::vector<Row> Rows();

    engine::Ref<engine::UIText> txtTitle;
    engine::Ref<engine::ScrollRect> list;
    engine::Ref<engine::UIRect> rows;
    engine::Ref<engine::UIRect> row;
    float rowHeight = 70;  ///< reference units from one row's top to the next

    void OnEnable() override;  ///< shows the rows at once
    void OnUpdate() override;  ///< and again every REFRESH_SECONDS while on screen
    /// Writes the rows that changed since the last refresh, making the row objects that are missing.
    void Refresh();
    /// Makes the rows again from the row template (its layout changed) and shows them.
    void Rebuild();
    /// True when some of the page lies on the screen (the page view keeps its other pages aside).
    bool OnScreen() const;
    /// The row objects shown, in order.
    const std::vector<engine::Ref<engine::UIRect>>& RowObjects() const { return _rows; }

private:
    /// Writes row i's state and bar, and with `withName` its tint, name and description too.
    void WriteRow(std::size_t i, bool withName);
    void WriteTitle();

    std::vector<engine::Ref<engine::UIRect>> _rows;
    std::vector<Row> _shown;        ///< what the row objects show, in order
    std::vector<double> _progress;  ///< the progress each shown state was written from
    std::size_t _earned = 0;
    std::string _pattern, _scratch;  ///< texts being written, their room kept
    /// Bytes the check mark of an earned name takes.
    static constexpr std::size_t EARNED_MARK_ROOM = 4;
    float _sinceRefresh = 0;
    bool _wasOnScreen = false;
};
