#pragma once
#include <cassert>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

/// A weak reference to an engine object: reads as absent once its target is destroyed.
/// `if (!ref)` is the "absent or destroyed" test.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _handle(target ? static_cast<const Object*>(target)->GetHandle() : Handle{}) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or nullptr when absent or destroyed.
    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(_handle)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an absent Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return _handle == other._handle; }
    bool operator==(const T* other) const { return Get() == other; }
    Handle GetHandle() const { return _handle; }
    void Reset() { _handle = {}; }

private:
    Handle _handle;
};

}  // namespace engine
