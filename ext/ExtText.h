#pragma once
#include <string>
#include <type_traits>

#include "core/log/Text.h"
#include "core/util/TypeName.h"

namespace BaseFramework {

/// A value's text for the extension operations' messages and dumps: its ToText form, or its
/// type's full name for values that have none.
template <typename T>
std::string ExtText(const T& value) {
    if constexpr (requires { ToText(value); }) {
        return ToText(value);
    } else {
        return FullTypeName<T>();
    }
}

/// Whether a value counts as present: pointers when not null, other values always.
template <typename T>
bool ExtPresent(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return value != nullptr;
    } else if constexpr (requires { static_cast<bool>(value); value.get(); }) {
        return static_cast<bool>(value);  // smart pointers and weak references
    } else {
        return true;
    }
}

}  // namespace BaseFramework
