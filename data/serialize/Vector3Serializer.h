#pragma once
#include "data/serialize/SerialType.h"
#include "engine/math/Math.h"

namespace BaseFramework {

/// A 3-vector that can be stored inside a serialized graph; a value type of the platform.
struct Vector3Serializer {
    bool isNull = false;
    float x = 0;
    float y = 0;
    float z = 0;

    Vector3Serializer() = default;
    /// Copies the vector; isNull false.
    explicit Vector3Serializer(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
    /// The null vector, whatever the value: zeros and isNull true.
    explicit Vector3Serializer(bool) : isNull(true) {}

    /// The vector back.
    engine::Vec3 V3() const { return {x, y, z}; }

    bool operator==(const Vector3Serializer&) const = default;

    static void DescribeSerial(Nrbf::SerialClass<Vector3Serializer>& c) {
        c.Name("BaseFramework.Vector3Serializer")
            .ValueType()
            .Field("isNull", &Vector3Serializer::isNull)
            .Field("x", &Vector3Serializer::x)
            .Field("y", &Vector3Serializer::y)
            .Field("z", &Vector3Serializer::z);
    }
};

}  // namespace BaseFramework
