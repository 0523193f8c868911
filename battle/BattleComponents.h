#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers every component type of the battle (once, from the application's list).
void RegisterBattleComponents(engine::ComponentRegistry& registry);
