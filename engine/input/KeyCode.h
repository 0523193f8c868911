#pragma once
#include <cstdint>

namespace engine {

/// Keys by the character they type, or by name; the values are those of SDL's key codes, so any
/// key SDL knows can be asked for by its number too.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Right = (1 << 30) | 79,
    Left = (1 << 30) | 80,
    Down = (1 << 30) | 81,
    Up = (1 << 30) | 82,
    KeypadEnter = (1 << 30) | 88,
    Keypad1 = (1 << 30) | 89, Keypad2, Keypad3,
    AndroidBack = (1 << 30) | 270,  ///< the system back key, where there is one
};

}  // namespace engine
