#pragma once
// How content fields are read from JSON and copied when a tree is cloned.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace detail {
[[noreturn]] void FieldFail(const LoadContext& ctx, std::string_view field, std::string_view message);
void ReadFloats(const nlohmann::json& j, float* out, int n, const LoadContext& ctx, std::string_view field);
/// The object at a path relative to the prototype root ("" or "." is the root itself).
SceneObject* ResolvePath(const LoadContext& ctx, std::string_view path, std::string_view field);

/// "field[index]", the name of a list's item, made without the heap unless it is long.
class ItemField {
public:
    ItemField(std::string_view field, std::size_t index);
    std::string_view View() const { return _long.empty() ? std::string_view(_short, _size) : std::string_view(_long); }

private:
    char _short[96];
    std::size_t _size = 0;
    std::string _long;
};

/// The JSON number `j` as a V, or false when it is no number or V cannot hold it (a value past
/// V's range, or not finite). A fraction given for an integer is truncated toward zero.
template <typename V>
bool NumberAs(const nlohmann::json& j, V& out) {
    static_assert(std::is_arithmetic_v<V> && !std::is_same_v<V, bool>);
    // The converting casts of the JSON library take any value: one past the range of V is
    // undefined behaviour, and wraps or saturates into a wrong value in practice.
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if constexpr (std::is_integral_v<V>) {
            if (!std::in_range<V>(u)) return false;
        } else if (static_cast<long double>(u) > static_cast<long double>(std::numeric_limits<V>::max())) {
            return false;
        }
        out = static_cast<V>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t i = j.get<std::int64_t>();
        if constexpr (std::is_integral_v<V>) {
            if (!std::in_range<V>(i)) return false;
        }
        out = static_cast<V>(i);
        return true;
    }
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<V>) {
        // Both bounds are exact in a double for every width up to 64 bits (the upper one is 2^N).
        const double low = static_cast<double>(std::numeric_limits<V>::min());
        const double high = static_cast<double>(std::numeric_limits<V>::max() / 2 + 1) * 2.0;
        if (!(d > low - 1.0 && d < high)) return false;
    } else if (std::fabs(d) > static_cast<double>(std::numeric_limits<V>::max())) {
        return false;
    }
    out = static_cast<V>(d);
    return true;
}
}  // namespace detail

// Plain values: bool, numbers, text, enums.
template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static void Load(const nlohmann::json& j, V& out, LoadContext& ctx, std::string_view field) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) detail::FieldFail(ctx, field, "expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_arithmetic_v<V>) {
            if (!j.is_number()) detail::FieldFail(ctx, field, "expected a number");
            if (!detail::NumberAs(j, out)) detail::FieldFail(ctx, field, "the number is out of range");
        } else {
            if (!j.is_string()) detail::FieldFail(ctx, field, "expected a text");
            out = j.get<std::string>();
        }
    }
    static void Copy(const V& src, V& dst, const CloneContext&) { dst = src; }
};

template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Load(const nlohmann::json& j, V& out, LoadContext& ctx, std::string_view field) {
        int value = 0;
        if (!j.is_number_integer() || !detail::NumberAs(j, value)) detail::FieldFail(ctx, field, "expected an integer");
        out = static_cast<V>(value);
    }
    static void Copy(const V& src, V& dst, const CloneContext&) { dst = src; }
};

template <>
struct FieldCodec<Vec2> {
    static void Load(const nlohmann::json& j, Vec2& out, LoadContext& ctx, std::string_view field) {
        detail::ReadFloats(j, &out.x, 2, ctx, field);
    }
    static void Copy(const Vec2& src, Vec2& dst, const CloneContext&) { dst = src; }
};
template <>
struct FieldCodec<Vec3> {
    static void Load(const nlohmann::json& j, Vec3& out, LoadContext& ctx, std::string_view field) {
        detail::ReadFloats(j, &out.x, 3, ctx, field);
    }
    static void Copy(const Vec3& src, Vec3& dst, const CloneContext&) { dst = src; }
};
template <>
struct FieldCodec<Vec4> {
    static void Load(const nlohmann::json& j, Vec4& out, LoadContext& ctx, std::string_view field) {
        detail::ReadFloats(j, &out.x, 4, ctx, field);
    }
    static void Copy(const Vec4& src, Vec4& dst, const CloneContext&) { dst = src; }
};
/// A rotation: three Euler angles in degrees, or four quaternion components.
template <>
struct FieldCodec<Quat> {
    static void Load(const nlohmann::json& j, Quat& out, LoadContext& ctx, std::string_view field);
    static void Copy(const Quat& src, Quat& dst, const CloneContext&) { dst = src; }
};
/// A colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
template <>
struct FieldCodec<Color> {
    static void Load(const nlohmann::json& j, Color& out, LoadContext& ctx, std::string_view field);
    static void Copy(const Color& src, Color& dst, const CloneContext&) { dst = src; }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static void Load(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx, std::string_view field) {
        if (!j.is_array()) detail::FieldFail(ctx, field, "expected a list");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // Keep the element's address stable for reference fixups: the size is fixed above.
            FieldCodec<V>::Load(j[i], out[i], ctx, detail::ItemField(field, i).View());
        }
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CloneContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldCodec<V>::Copy(src[i], dst[i], ctx);
    }
};

/// A reference to an object or component of the same prototype, written as a path from its root
/// ("Arm/Spawn"; "" is the root); null stays empty. Clones point into the clone.
template <typename T>
struct FieldCodec<Ref<T>> {
    static void Load(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx, std::string_view field) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) detail::FieldFail(ctx, field, "expected a path of child names");
        // Resolved once the whole tree exists; the field's owner lives as long as the prototype.
        ctx.AddFixup(&Resolve, &out, j.get_ref<const std::string&>(), field);
    }
    static void Resolve(LoadContext& ctx, void* target, std::string_view path, std::string_view field) {
        Ref<T>& out = *static_cast<Ref<T>*>(target);
        SceneObject* object = detail::ResolvePath(ctx, path, field);
        if constexpr (std::is_same_v<T, SceneObject>) {
            out = object;
        } else if constexpr (std::is_base_of_v<Transform, T>) {
            auto* t = dynamic_cast<T*>(object->GetTransform());
            if (!t) detail::FieldFail(ctx, field, "'" + std::string(path) + "' has no transform of that kind");
            out = t;
        } else {
            T* c = object->GetComponent<T>();
            if (!c) detail::FieldFail(ctx, field, "'" + std::string(path) + "' has no component of the wanted type");
            out = c;
        }
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneContext& ctx) {
        T* s = src.Get();
        if (!s) {
            dst.Reset();
            return;
        }
        if (Object* mapped = ctx.Find(static_cast<const Object*>(s)))
            dst = static_cast<T*>(mapped);
        else
            dst = s;
    }
};

}  // namespace engine
