/*
 * Turns the scroll view's normalized position, 0 to 1, into numbered pages. There are two ways to
 * move: PageTo hands the glide to a tween, while OnEndDrag picks the nearest page and leaves
 * OnUpdate to carry the view there frame by frame. Both go through SetPageIndex, which reports a
 * new page when the move starts, not when it arrives.
 */
#include "ui/main/PageView.h"

#include <algorithm>
#include <cmath>

#include "core/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRect.h"
#include "ui/effect/ReducedMotion.h"

void PageView::Register(engine::ComponentRegistry& registry) {
    registry.Add<PageView>("PageView").Field("smooting", &PageView::smooting).Field("sensitivity", &PageView::sensitivity);
}

// The menu beside the view may ask for pages before this view's own first frame.
engine::ScrollRect* PageView::Scroll() {
    if (!rect) rect = GetComponent<engine::ScrollRect>();
    return rect.Get();
}

void PageView::OnStart() { Scroll(); }

const std::vector<float>& PageView::PosList() {
    // The list is kept once filled, so a change in the number of pages needs a call to
    // CalcPosList; an empty one is tried again on the next call.
    if (_posList.empty()) CalcPosList();
    return _posList;
}

void PageView::CalcPosList() {
    _posList.clear();
    engine::ScrollRect* scroll = Scroll();
    engine::UIRect* content = scroll ? scroll->GetContent() : nullptr;
    const int n = content ? content->GetChildCount() : 0;
    if (n < 2) {
        // One page has no position of its own (1 / 0); it sits at the start.
        if (n == 1) _posList.push_back(0);
        return;
    }
    // Three pages give a step of 0.5 and the positions 0, 0.5 and 1.
    const float step = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) _posList.push_back(static_cast<float>(i) * step);
}

void PageView::PageTo(int index, float moveTime) {
    const std::vector<float>& positions = PosList();
    if (index < 0 || index >= static_cast<int>(positions.size())) {
        BaseFramework::Log::W("PageView", "页码不存在");
        return;
    }
    if (engine::ScrollRect* scroll = Scroll()) {
        const float to = positions[static_cast<size_t>(index)];
        // The glide moves the whole view; a player who asked for a still screen gets the page at once.
        if (ReducedMotion::On()) {
            engine::Tweens::Kill(scroll);
            scroll->SetHorizontalNormalizedPosition(to);
        } else {
            engine::Tweens::HorizontalScroll(scroll, to, moveTime);
        }
    }
    SetPageIndex(index);
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    // Stored before the callback, so a listener that asks for the same page again ends at the
    // check above.
    currentPageIndex = index;
    if (OnPageChanged) OnPageChanged(index);
}

void PageView::OnBeginDrag(engine::PointerEventData&) {
    isDrag = true;
    if (engine::ScrollRect* scroll = Scroll()) startDragHorizontal = scroll->GetHorizontalNormalizedPosition();
}

void PageView::OnEndDrag(engine::PointerEventData&) {
    engine::ScrollRect* scroll = Scroll();
    const std::vector<float>& positions = PosList();
    if (!scroll || positions.empty()) {
        isDrag = false;
        return;
    }
    const float p = scroll->GetHorizontalNormalizedPosition();
    // With sensitivity 0.5, a drag from 0 to 0.2 counts as 0.2 + 0.2 * 0.5 = 0.3, which among
    // pages at 0, 0.5 and 1 settles on 0.5; with sensitivity 0 it would fall back to 0.
    const float carried = std::max(0.0f, std::min(1.0f, p + (p - startDragHorizontal) * sensitivity));
    int target = 0;
    for (int i = 1; i < static_cast<int>(positions.size()); ++i)
        if (std::fabs(positions[static_cast<size_t>(i)] - carried) < std::fabs(positions[static_cast<size_t>(target)] - carried))
            target = i;
    SetPageIndex(target);
    isDrag = false;
    startTime = 0;
    stopMove = false;
    targethorizontal = positions[static_cast<size_t>(target)];
    // The view's own glide would pull against this one.
    scroll->StopMovement();
}

void PageView::OnUpdate() {
    if (isDrag || stopMove) return;
    engine::ScrollRect* scroll = Scroll();
    if (!scroll) return;
    startTime += static_cast<float>(GetWorld().GetClock().deltaTime);
    const float k = startTime * smooting;
    const float from = scroll->GetHorizontalNormalizedPosition();
    const float t = std::max(0.0f, std::min(1.0f, k));
    // The position is read anew each frame, so t is a share of the distance left, not of the
    // whole; once k reaches 1 (0.25 s at smooting 4) the view lands on the target.
    scroll->SetHorizontalNormalizedPosition(from + (targethorizontal - from) * t);
    if (k >= 1) stopMove = true;
}
