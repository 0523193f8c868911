#pragma once
#include "core/pool/Pool.h"

namespace BaseFramework {

/// The process-wide pool of plain items of type T (items derive from SimpleRecycleItem<T>).
template <typename T>
class SimplePool final : public Pool<T> {
public:
    /// The pool of T, made at the first use of T; it lives until the process ends.
    static SimplePool* instance() {
        // Never destroyed: items that are out may be touched by code running during exit.
        static SimplePool* pool = new SimplePool();
        return pool;
    }
};

}  // namespace BaseFramework
