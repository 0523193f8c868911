#pragma once

namespace engine {
class ComponentRegistry;
}

namespace BaseFramework::UI {

/// Registers Dialog, BaseDialog and DialogRoot (after the UI toolkit, before the game's dialogs,
/// which inherit BaseDialog's fields). Calling again does nothing.
void RegisterDialogComponents(engine::ComponentRegistry& registry);

}  // namespace BaseFramework::UI
