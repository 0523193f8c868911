#pragma once
// Content fields of the UI's enumerations, written by name ("Sliced") or by number.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldCodec.h"

namespace engine {

/// Specialise with `static constexpr std::pair<const char*, E> NAMES[]` for each enumeration.
template <typename E>
struct EnumNames;

template <typename E>
struct NamedEnumCodec {
    static void Load(const nlohmann::json& j, E& out, LoadContext& ctx, std::string_view field) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::NAMES) {
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
        } else if (int number = 0; j.is_number_integer() && detail::NumberAs(j, number)) {
            for (const auto& [name, value] : EnumNames<E>::NAMES) {
                if (number == static_cast<int>(value)) {
                    out = value;
                    return;
                }
            }
        }
        std::string allowed;
        for (const auto& [name, value] : EnumNames<E>::NAMES) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
        detail::FieldFail(ctx, field, "expected one of " + allowed);
    }
    static void Copy(const E& src, E& dst, const CloneContext&) { dst = src; }
};

}  // namespace engine
