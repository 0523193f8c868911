#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers the game's screens: the loading, settlement, message, toast and developer dialogs
/// and the floating gold texts with their hosts. Runs after the dialog framework's types.
void RegisterScreenComponents(engine::ComponentRegistry& registry);
