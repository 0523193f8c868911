/*
 * Gathers the active buttons below the object and passes each click, as an index, to one callback
 * together with the previous selection.
 */
#include "ui/main/ToggleMenu.h"

#include <functional>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "ui/ext/ButtonExtension.h"

void ToggleMenu::Register(engine::ComponentRegistry& registry) {
    registry.Add<ToggleMenu>("ToggleMenu").Field("repeatExcute", &ToggleMenu::repeatExcute);
}

void ToggleMenu::Init(std::function<void(int, int)> onSelect, bool repeat) {
    OnSelectFunc = std::move(onSelect);
    repeatExcute = repeat;
    selectedIdx = INT_MIN;
    btns.clear();
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        for (engine::Transform* child : t->GetChildren()) {
            // An inactive child is skipped with everything below it, so indices count only the
            // buttons active when Init runs.
            if (!child->GetSceneObject()->IsActiveInHierarchy()) continue;
            if (auto* b = child->GetSceneObject()->GetComponent<engine::Button>()) btns.emplace_back(b);
            walk(child);
        }
    };
    walk(GetTransform());
    engine::Ref<ToggleMenu> self(this);
    for (size_t i = 0; i < btns.size(); ++i)
        ButtonExtension::AddClick(btns[i].Get(), [self, i] {
            if (ToggleMenu* menu = self.Get()) menu->OnSelected(static_cast<int>(i));
        });
}

void ToggleMenu::OnSelected(int idx) {
    if (idx == selectedIdx && !repeatExcute) return;
    const int previous = selectedIdx;
    // Runs before selectedIdx changes, so a callback that reads the field still sees the old
    // selection; the first call after Init passes INT_MIN as previous.
    if (OnSelectFunc) OnSelectFunc(idx, previous);
    selectedIdx = idx;
}
