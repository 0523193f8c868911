#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "core/log/Text.h"
#include "core/util/TypeName.h"

namespace BaseFramework {

namespace detail {
template <typename T>
struct Unwrap {
    using type = T;
};
template <typename T>
struct Unwrap<std::optional<T>> {
    using type = T;
};
template <typename T>
struct FirstTypeArgument {
    static constexpr bool generic = false;
};
template <template <typename...> class C, typename A, typename... Rest>
struct FirstTypeArgument<C<A, Rest...>> {
    static constexpr bool generic = true;
    using type = A;
};
}  // namespace detail

/// Questions about types, asked of the type itself (template argument) or of its descriptor.
class TypeExtension {
public:
    TypeExtension() = delete;

    /// After unwrapping std::optional: true for numbers, characters, truth values, enumerations
    /// and texts (std::string, std::string_view).
    template <typename T>
    static constexpr bool IsSimple() {
        using U = std::remove_cv_t<typename detail::Unwrap<std::remove_cv_t<T>>::type>;
        return std::is_arithmetic_v<U> || std::is_enum_v<U> || std::is_same_v<U, std::string> ||
               std::is_same_v<U, std::string_view>;
    }

    /// A template's name up to its argument list followed by format applied to its first type
    /// argument's name ("vector<int>" with "<{0}>"); std::optional and other types: the plain name.
    template <typename T>
    static std::string ReadableName(std::string_view format = "<{0}>") {
        using First = detail::FirstTypeArgument<T>;
        if constexpr (First::generic && std::is_same_v<typename detail::Unwrap<T>::type, T>) {
            std::string name = ShortTypeName<T>();
            return name.substr(0, name.find('<')) + Format(format, ShortTypeName<typename First::type>());
        } else {
            return ShortTypeName<T>();
        }
    }

    /// Whether the descriptor is that of T.
    template <typename T>
    static bool IsTypeof(const std::type_info& type) { return type == typeid(T); }
    template <typename T>
    static bool EqualsType(const std::type_info& type) { return type == typeid(T); }
    template <typename T>
    static bool IsNotTypeof(const std::type_info& type) { return type != typeid(T); }
    /// T's short name.
    template <typename T>
    static std::string GetTypeName() { return ShortTypeName<T>(); }
};

}  // namespace BaseFramework
