#pragma once
#include <string_view>

namespace engine {
class UIText;
}

/// Writes a unit-formatted number into its text widget. In the default unit notation the widget
/// keeps its authored size, as always; in the longer notations (scientific, every digit) the
/// size comes down as far as needed for the line to fit the widget's width, so that a long
/// number never runs out of its box.
class NumberText {
public:
    NumberText() = delete;

    /// The smallest size a number is shrunk to.
    static constexpr int SMALLEST_SIZE = 14;

    /// Sets `text` at `authoredSize` (the widget's size in its layout; 0 or less: its size now),
    /// or smaller to fit.
    static void Show(engine::UIText* widget, std::string_view text, int authoredSize);
};
