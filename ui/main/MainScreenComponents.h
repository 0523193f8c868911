#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the main screen's components (after the dialog framework). Calling again does nothing.
void RegisterMainScreenComponents(engine::ComponentRegistry& registry);
