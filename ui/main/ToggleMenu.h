#pragma once
#include <climits>
#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class ComponentRegistry;
}  // namespace engine

/// A group of buttons of which one is selected: the active buttons below this object, in
/// hierarchy order. Content: "repeatExcute".
class ToggleMenu : public engine::Behaviour {
public:
    /// Registers the type and its content fields.
    static void Register(engine::ComponentRegistry& registry);

    int selectedIdx = INT_MIN;  ///< the selected button; INT_MIN none
    bool repeatExcute = false;  ///< selecting the selected button calls OnSelectFunc again
    std::vector<engine::Ref<engine::Button>> btns;   ///< the buttons, bound by Init
    std::function<void(int, int)> OnSelectFunc;      ///< called with the new and the previous index

    /// Stores the callback, forgets the selection and binds every active button below.
    void Init(std::function<void(int, int)> onSelect, bool repeat);
    /// Selects button idx.
    void Select(int idx) { OnSelected(idx); }
    /// Calls OnSelectFunc when idx is new (or always with repeatExcute), then keeps idx.
    void OnSelected(int idx);
};
