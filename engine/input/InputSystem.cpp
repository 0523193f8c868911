/*
 * Makes its state the current one, and on destruction restores the previous one if still current.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace engine {

InputSystem::InputSystem(InputState& state) : _state(state), _previous(Input::Current()) { Input::SetCurrent(&state); }

InputSystem::~InputSystem() {
    if (Input::Current() == &_state) Input::SetCurrent(_previous);
}

}  // namespace engine
