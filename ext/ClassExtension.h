#pragma once

namespace BaseFramework {

/// Absence tests for plain references. A destroyed engine object counts as present here (its
/// pointer is not null); use a Ref<T> for the "absent or destroyed" test.
class ClassExtension {
public:
    ClassExtension() = delete;
    /// True for a null pointer.
    template <typename T>
    static bool IsNull(const T* value) { return value == nullptr; }
    /// True for a non-null pointer.
    template <typename T>
    static bool IsNotNull(const T* value) { return value != nullptr; }
};

}  // namespace BaseFramework
