#pragma once

namespace engine {
class ComponentRegistry;
}

/// Registers every component type of the engine and the game: the one list of registrations.
/// A registry takes each type once; registering into a registry that has them is an error.
void RegisterGameComponents(engine::ComponentRegistry& registry);
/// Wires the root object's seams to the real entry points of the game.
void WireGameSeams();
