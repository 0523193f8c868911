#pragma once
#include "data/serialize/QuaternionSerializer.h"
#include "engine/math/Math.h"

namespace BaseFramework {

/// Operations on rotations.
class QuaternionExtension {
public:
    QuaternionExtension() = delete;
    /// The serializable record of the rotation.
    static QuaternionSerializer ToQuaternionSerializer(engine::Quat rotation) { return QuaternionSerializer(rotation); }
};

}  // namespace BaseFramework
