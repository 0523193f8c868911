#pragma once
#include <cstddef>

namespace engine {

/// Recycling memory for small engine objects (scene objects, components, routine frames, and
/// what the physics library makes):
/// blocks of a size class are carved from shared slabs, so objects of a kind sit together;
/// freed blocks wait on a per-thread free list of their class and serve the next request of
/// that class, so steady creation and destruction reach the heap only while warming up.
/// Under AddressSanitizer every block goes straight to the heap, so misuse is still caught.
class BlockPool {
public:
    static void* Allocate(std::size_t size);
    /// `size` must be the size given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace engine
