#include "engine/platform/GameArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

GameArea GameArea::Fit(int drawableWidth, int drawableHeight, float widestAspect) {
    return Fit(drawableWidth, drawableHeight, widestAspect, 0);
}

GameArea GameArea::Fit(int drawableWidth, int drawableHeight, float widestAspect, int narrowestWidth) {
    const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    if (widestAspect <= 0) return {0, 0, w, h};
    // Rounded to whole pixels, so a drawable a fraction of a pixel wider than the aspect (540 × 960
    // against 750 × 1334) keeps all of its width.
    const int widest = std::max({1, narrowestWidth, static_cast<int>(std::lround(static_cast<double>(h) * widestAspect))});
    if (w <= widest) return {0, 0, w, h};
    return {(w - widest) / 2, 0, widest, h};
}

}  // namespace engine
