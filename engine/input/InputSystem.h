#pragma once
#include "engine/input/InputState.h"
#include "engine/scene/World.h"

namespace engine {

/// The input stage of the frame: starts the input state's frame, so that every hook of the
/// frame sees the same touches and keys. Input's static readings read the current world's.
class InputSystem final : public WorldSystem {
public:
    /// Reads `state`, which the window loop (or a test) feeds and which outlives the system.
    explicit InputSystem(InputState& state) : _state(state) {}
    void Tick(World&, double) override { _state.NewFrame(); }
    InputState& GetState() { return _state; }

private:
    InputState& _state;
};

}  // namespace engine
