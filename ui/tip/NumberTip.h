#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerEvents.h"
#include "numbers/BigInt.h"

namespace engine {
class ComponentRegistry;
class UIText;
}  // namespace engine

/// Sits on a text that shows a number in its unit-suffix short form and holds the full value:
/// when the pointer rests on the text, the tip panel shows the value with all its digits,
/// grouped in threes; it goes when the pointer leaves, presses or the text is hidden.
class NumberTip : public engine::Behaviour, public engine::PointerRestHandler, public engine::PointerExitHandler {
public:
    /// Registers the type (it has no content fields).
    static void Register(engine::ComponentRegistry& registry);

    /// Groups per line of the tip, and lines at most; a longer value shows its head and its length.
    static constexpr int GROUPS_PER_LINE = 8;
    static constexpr int MAX_LINES = 6;

    /// Writes value's short form into text (as NumberText does, at `authoredSize` or smaller to
    /// fit) and gives the text its tip (added on first use; the text becomes a ray-cast target so
    /// that the pointer finds it). Returns the tip.
    static NumberTip* Show(engine::UIText* text, const BigInt& value, int authoredSize = 0);
    /// The tip's text for a value: the grouped digits, GROUPS_PER_LINE groups a line.
    static std::string TipText(const BigInt& value);

    /// The value shown; an open tip of this text follows it.
    const BigInt& GetValue() const { return _value; }
    void SetValue(const BigInt& value);

    void OnPointerRest(engine::PointerEventData& e) override;  ///< opens the panel by the pointer
    void OnPointerExit(engine::PointerEventData& e) override;  ///< closes this text's panel
    void OnDisable() override;                                 ///< closes this text's panel

private:
    BigInt _value = BigInt(0);
};
