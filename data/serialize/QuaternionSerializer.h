#pragma once
#include "data/serialize/SerialType.h"
#include "engine/math/Math.h"

namespace BaseFramework {

/// A rotation that can be stored inside a serialized graph; a value type of the platform.
struct QuaternionSerializer {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    QuaternionSerializer() = default;
    /// Copies the rotation's four components.
    explicit QuaternionSerializer(const engine::Quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

    /// The rotation back.
    engine::Quat Q() const { return {x, y, z, w}; }

    bool operator==(const QuaternionSerializer&) const = default;

    static void DescribeSerial(Nrbf::SerialClass<QuaternionSerializer>& c) {
        c.Name("BaseFramework.QuaternionSerializer")
            .ValueType()
            .Field("x", &QuaternionSerializer::x)
            .Field("y", &QuaternionSerializer::y)
            .Field("z", &QuaternionSerializer::z)
            .Field("w", &QuaternionSerializer::w);
    }
};

}  // namespace BaseFramework
