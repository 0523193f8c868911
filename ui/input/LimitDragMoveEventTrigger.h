#pragma once
#include <vector>

#include "ui/input/DragMoveEventTrigger.h"

/// A drag move that axes can freeze and barrier lines stop: a move that would cross a barrier
/// keeps that coordinate where it is. Barriers are in the parent's space or the world's.
class LimitDragMoveEventTrigger : public DragMoveEventTrigger {
public:
    static void Register(engine::ComponentRegistry& registry);

    bool freezeX = false;              ///< content "freezeX"
    bool freezeY = false;              ///< content "freezeY"
    std::vector<float> barrierX;       ///< content "barrierX": vertical lines x = b
    std::vector<float> barrierY;       ///< content "barrierY": horizontal lines y = b
    bool isLocalBarrier = true;        ///< content "isLocalBarrier": barriers in the parent's space

    void OnDrag(engine::PointerEventData& e) override;

    /// The aim with every barrier it would cross undone, from the current point `c` (same space).
    static engine::Vec3 ApplyBarriers(engine::Vec3 c, engine::Vec3 aim, const std::vector<float>& barrierX,
                                      const std::vector<float>& barrierY);
};
