#include "battle/guide/GuidePlacement.h"

#include <algorithm>

namespace {

using engine::Rect;
using engine::Vec2;

bool Clear(const Rect& r, const std::vector<Rect>& keepClear) {
    return std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& k) { return GuidePlacement::Overlap(r, k); });
}

// `lo`..`hi` may be crossed when the screen is narrower than the thing placed: the middle then.
float Clamp(float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) * 0.5f; }

}  // namespace

bool GuidePlacement::Overlap(const Rect& a, const Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

bool GuidePlacement::Inside(const Rect& inner, const Rect& outer) {
    return inner.XMin() >= outer.XMin() && inner.XMax() <= outer.XMax() && inner.YMin() >= outer.YMin() &&
           inner.YMax() <= outer.YMax();
}

GuidePlacement GuidePlacement::Place(const Rect& target, Vec2 fingerSize, float tipX, Vec2 hintSize, const Rect& screen,
                                     const std::vector<Rect>& keepClear) {
    const Rect room{screen.x + MARGIN, screen.y + MARGIN, screen.width - 2 * MARGIN, screen.height - 2 * MARGIN};
    // The tip points at the target's middle, moved along the target as far as the finger needs
    // to stay on screen (a target at the edge is pointed at from nearer its inner side).
    float x = Clamp(target.Center().x, room.XMin() + tipX * fingerSize.x, room.XMax() - (1 - tipX) * fingerSize.x);
    x = Clamp(x, target.XMin(), target.XMax());
    auto sweep = [&](bool below) {
        const float nearY = below ? target.YMin() - FINGER_GAP : target.YMax() + FINGER_GAP;
        const float farY = below ? nearY - BOB : nearY + BOB;
        const float y0 = below ? farY - fingerSize.y : nearY, y1 = below ? nearY : farY + fingerSize.y;
        return Rect{x - tipX * fingerSize.x, y0, fingerSize.x, y1 - y0};
    };
    // Above the target reads best (the hand comes from where the eye is); below where the top
    // has no room or the finger would cover what must stay readable.
    bool below = false;
    const bool aboveFits = Inside(sweep(false), room), belowFits = Inside(sweep(true), room);
    if (aboveFits && Clear(sweep(false), keepClear)) below = false;
    else if (belowFits && Clear(sweep(true), keepClear)) below = true;
    else below = !aboveFits && belowFits;

    GuidePlacement p;
    p.fingerBelow = below;
    p.fingerSweep = sweep(below);
    p.tipNear = {x, below ? target.YMin() - FINGER_GAP : target.YMax() + FINGER_GAP};
    p.tipFar = {x, below ? p.tipNear.y - BOB : p.tipNear.y + BOB};

    // The hint beyond the finger, else on the target's other side; the first that is on screen
    // and leaves the kept texts free, else the first on screen, else the first pulled on screen.
    const float hx = Clamp(target.Center().x - hintSize.x * 0.5f, room.XMin(), room.XMax() - hintSize.x);
    const float beyond = below ? p.fingerSweep.YMin() - HINT_GAP - hintSize.y : p.fingerSweep.YMax() + HINT_GAP;
    const float across = below ? target.YMax() + HINT_GAP : target.YMin() - HINT_GAP - hintSize.y;
    const Rect candidates[] = {{hx, beyond, hintSize.x, hintSize.y}, {hx, across, hintSize.x, hintSize.y}};
    const Rect* pick = nullptr;
    for (const Rect& c : candidates)
        if (!pick && Inside(c, room) && Clear(c, keepClear)) pick = &c;
    for (const Rect& c : candidates)
        if (!pick && Inside(c, room)) pick = &c;
    p.hint = pick ? *pick : candidates[0];
    if (!pick) p.hint.y = Clamp(p.hint.y, room.YMin(), room.YMax() - hintSize.y);
    return p;
}
