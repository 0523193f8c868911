#pragma once

namespace engine {

/// The part of a window's drawable the game draws into, in drawable pixels from the bottom-left
/// corner. A game laid out for a tall picture keeps its shape on a wide window: it takes the
/// largest centred rectangle no wider than its widest aspect, and the strips beside it are bars.
struct GameArea {
    int x = 0, y = 0, width = 1, height = 1;

    /// The area for a `drawableWidth` × `drawableHeight` drawable when the game's picture may be at
    /// most `widestAspect` (width / height) wide; the whole drawable when it is not wider than
    /// that, or when `widestAspect` is 0 or less (no limit). Sizes below 1 count as 1.
    static GameArea Fit(int drawableWidth, int drawableHeight, float widestAspect);
    /// The same, but at least `narrowestWidth` pixels wide where the drawable allows (a layout
    /// that must not shrink further takes room beside the tall picture).
    static GameArea Fit(int drawableWidth, int drawableHeight, float widestAspect, int narrowestWidth);

    /// Whether the area leaves bars in a drawable of this size.
    bool LeavesBars(int drawableWidth, int drawableHeight) const {
        return x != 0 || y != 0 || width != drawableWidth || height != drawableHeight;
    }
    bool operator==(const GameArea&) const = default;
};

}  // namespace engine
