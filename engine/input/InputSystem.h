#pragma once
#include "engine/input/InputState.h"
#include "engine/scene/World.h"

namespace engine {

/// The input stage of the frame: starts the input state's frame, so that every hook of the
/// frame sees the same touches and keys. Installs the state as Input's current one while alive.
class InputSystem final : public WorldSystem {
public:
    explicit InputSystem(InputState& state);
    ~InputSystem() override;
    void OnInput(World&) override { _state.NewFrame(); }
    InputState& GetState() { return _state; }

private:
    InputState& _state;
    InputState* _previous;
};

}  // namespace engine
