#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class ComponentRegistry;
class ScrollRect;
}  // namespace engine

/// Pages side by side in the horizontal scroll view on the same object (its content's children):
/// a drag settles on the nearest page, PageTo glides to one. Content: "smooting", "sensitivity".
class PageView : public engine::Behaviour, public engine::BeginDragHandler, public engine::EndDragHandler {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    engine::Ref<engine::ScrollRect> rect;  ///< the scroll view on this object
    float targethorizontal = 0;            ///< where the glide after a drag ends
    bool isDrag = false;                   ///< a drag is under way
    int currentPageIndex = -1;             ///< the page shown
    std::function<void(int)> OnPageChanged;  ///< called with the new page index
    bool stopMove = true;                  ///< the glide is over (or never began)
    float smooting = 4;                    ///< glide speed: the glide lasts 1 / smooting seconds
    float sensitivity = 0;                 ///< how far a drag's own movement is carried on
    float startTime = 0;                   ///< seconds since the glide began
    float startDragHorizontal = 0;         ///< the normalized position when the drag began

    /// The normalized position of each page, computed on first use.
    const std::vector<float>& PosList();
    /// Spreads the pages evenly over 0..1 (two pages at least).
    void CalcPosList();
    /// Glides to page `index` over moveTime seconds and makes it current; an index outside the
    /// pages only logs a warning.
    void PageTo(int index, float moveTime);
    /// Makes `index` current, telling OnPageChanged when it changed.
    void SetPageIndex(int index);

    void OnStart() override;   ///< takes the scroll view
    void OnUpdate() override;  ///< the glide after a drag
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    engine::ScrollRect* Scroll();
    std::vector<float> _posList;
};
