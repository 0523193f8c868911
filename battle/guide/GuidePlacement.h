#pragma once
#include <vector>

#include "engine/math/Rect.h"

/// Where the guide's finger and hint go around their target so that neither covers the target,
/// each other or what must stay readable, and both stay inside the screen. Every rectangle is in
/// reference units from the screen's middle.
struct GuidePlacement {
    /// Reference units between the target's edge and the fingertip at the nearest of its bob.
    static constexpr float FINGER_GAP = 6;
    /// How far the fingertip bobs away from its nearest point.
    static constexpr float BOB = 36;
    /// Reference units between the finger's sweep and the hint, and the hint and its target.
    static constexpr float HINT_GAP = 24;
    /// Reference units kept free at the screen's edges.
    static constexpr float MARGIN = 8;
    /// How far a target may grow about its middle when it pulses to draw the eye (the full
    /// bomb's pulse): the finger and the hint keep clear of it at its largest.
    static constexpr float TARGET_PULSE = 1.3f;

    bool fingerBelow = false;  ///< the finger points up from below the target (no room above)
    engine::Vec2 tipNear;      ///< the fingertip at the nearest of its bob
    engine::Vec2 tipFar;       ///< the fingertip at the farthest of its bob
    engine::Rect fingerSweep;  ///< everything the bobbing finger covers
    engine::Rect hint;         ///< the hint's panel

    /// Places a finger of `fingerSize` whose tip sits at `tipX` of its width (0 left, 1 right)
    /// and a hint of `hintSize` around `target` on `screen`: the finger above the target where it
    /// fits, else below; the hint beyond the finger, else on the target's other side, moved off
    /// `keepClear` where it can.
    static GuidePlacement Place(const engine::Rect& target, engine::Vec2 fingerSize, float tipX, engine::Vec2 hintSize,
                                const engine::Rect& screen, const std::vector<engine::Rect>& keepClear = {});

    /// Whether two rectangles share more than an edge.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b);
    /// Whether `inner` lies inside `outer` (edges included).
    static bool Inside(const engine::Rect& inner, const engine::Rect& outer);
};
