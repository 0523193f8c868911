/*
 * Answers game code's input questions by finding the current world's input state on each call and
 * passing the question on. With no world, or no input system in it, the answer is an empty value.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"

namespace engine {

// Nothing is cached, so a change of the current world shows at the next query.
InputState* Input::Current() {
    World* world = World::CurrentOrNull();
    InputSystem* system = world ? world->Get<InputSystem>() : nullptr;
    return system ? &system->GetState() : nullptr;
}

int Input::touchCount() {
    InputState* s = Current();
    return s ? s->TouchCount() : 0;
}
// Without a state this gives a default Touch, whose phase is Began, so loop only up to
// touchCount().
Touch Input::GetTouch(int index) {
    InputState* s = Current();
    return s ? s->GetTouch(index) : Touch{};
}
bool Input::GetKey(KeyCode key) {
    InputState* s = Current();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputState* s = Current();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputState* s = Current();
    return s && s->GetKeyUp(key);
}
bool Input::BackKeyDown() {
    InputState* s = Current();
    return s && s->BackKeyDown();
}
bool Input::GetMouseButton(int button) {
    InputState* s = Current();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputState* s = Current();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputState* s = Current();
    return s && s->GetMouseButtonUp(button);
}
Vec2 Input::mousePosition() {
    InputState* s = Current();
    return s ? s->MousePosition() : Vec2{};
}

}  // namespace engine
