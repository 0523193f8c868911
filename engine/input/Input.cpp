#include "engine/input/Input.h"

namespace engine {
namespace {
InputState* g_state = nullptr;
}

void Input::SetCurrent(InputState* state) { g_state = state; }
InputState* Input::Current() { return g_state; }

int Input::touchCount() { return g_state ? g_state->TouchCount() : 0; }
Touch Input::GetTouch(int index) { return g_state ? g_state->GetTouch(index) : Touch{}; }
bool Input::GetKey(KeyCode key) { return g_state && g_state->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return g_state && g_state->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return g_state && g_state->GetKeyUp(key); }
bool Input::BackKeyDown() { return g_state && g_state->BackKeyDown(); }
bool Input::GetMouseButton(int button) { return g_state && g_state->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return g_state && g_state->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return g_state && g_state->GetMouseButtonUp(button); }
Vec2 Input::mousePosition() { return g_state ? g_state->MousePosition() : Vec2{}; }

}  // namespace engine
