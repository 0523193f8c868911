#pragma once
#include <memory>
#include <string>

#include "engine/scene/World.h"

namespace engine {
class InputState;
class Renderer;
}  // namespace engine

/// What a game world is built with; what is absent is left out (a headless world has no input
/// and no render stage).
struct GameWorldOptions {
    std::string contentDir;                ///< where resources load from; empty: not set
    engine::InputState* input = nullptr;   ///< fed by the window loop; outlives the world
    engine::Renderer* renderer = nullptr;  ///< the window's; outlives the world
};

/// The one builder of a complete game world: its systems in their stages and every component
/// registration. The window runner, the headless runner and the tests all use it, so what the
/// tests exercise is what the game runs.
std::unique_ptr<engine::World> BuildGameWorld(const GameWorldOptions& options = {});
