#pragma once
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ui/EnumField.h"

namespace BaseFramework {

/// Texts to enumeration values. An enumeration takes part by specialising engine::EnumNames
/// with its member names (the same table content fields use).
class EnumExtension {
public:
    EnumExtension() = delete;

    /// The zero value for an empty text; else the member named by the text, or the member whose
    /// number the text is; a text that names no member throws std::invalid_argument.
    template <typename E>
        requires std::is_enum_v<E>
    static E ToEnum(std::string_view text) {
        if (text.empty()) return E{};
        for (const auto& [name, value] : engine::EnumNames<E>::NAMES)
            if (text == name) return value;
        std::underlying_type_t<E> number{};
        std::string_view digits = text;
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error == std::errc() && end == digits.data() + digits.size()) {
            for (const auto& [name, value] : engine::EnumNames<E>::NAMES)
                if (static_cast<std::underlying_type_t<E>>(value) == number) return value;
        }
        throw std::invalid_argument("\"" + std::string(text) + "\" names no member of the enumeration");
    }
};

}  // namespace BaseFramework
