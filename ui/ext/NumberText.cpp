/*
 * Writes a number's text into a widget and, outside the Units notation, shrinks the font once in
 * proportion to the overflow.
 */
#include "ui/ext/NumberText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIRect.h"
#include "engine/ui/UIText.h"
#include "numbers/NumberFormat.h"

void NumberText::Show(engine::UIText* widget, std::string_view text, int authoredSize) {
    if (!widget) return;
    if (authoredSize <= 0) authoredSize = widget->GetFontSize();
    widget->SetText(text);
    // Set before measuring, because the fit below scales from the width at authoredSize.
    widget->SetFontSize(authoredSize);
    if (NumberFormat::Current() == NumberFormat::Notation::Units) return;
    const engine::UIRect* rect = widget->GetRect();
    const float room = rect ? rect->GetRect().width : 0;
    const float width = widget->GetPreferredWidth();
    if (room <= 0 || width <= room) return;
    // Glyph widths grow with the size, so one step gets the line to the box.
    const auto fitted = static_cast<int>(std::floor(static_cast<float>(authoredSize) * room / width));
    // Size 30 with room 100 and width 150 gives 20. The inner min keeps the lower bound from
    // exceeding the upper one when authoredSize is itself below SMALLEST_SIZE.
    widget->SetFontSize(std::clamp(fitted, std::min(SMALLEST_SIZE, authoredSize), authoredSize));
}
