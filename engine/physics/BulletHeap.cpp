#include "engine/physics/BulletHeap.h"

#include <cstddef>
#include <cstdint>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/BlockPool.h"

namespace engine {
namespace {

// Bullet frees without a size, so each block carries its own in front of what Bullet gets: the
// pool block's size and where the pool block starts.
struct Header {
    std::size_t bytes;
    std::size_t offset;
};
constexpr std::size_t MIN_ALIGN = 16;
static_assert(sizeof(Header) <= MIN_ALIGN);

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > static_cast<int>(MIN_ALIGN) ? static_cast<std::size_t>(alignment) : MIN_ALIGN;
    // Room for the header and for aligning within the block, whatever the block's own alignment.
    const std::size_t bytes = size + sizeof(Header) + align - 1;
    auto* block = static_cast<unsigned char*>(BlockPool::Allocate(bytes));
    const auto start = reinterpret_cast<std::uintptr_t>(block) + sizeof(Header);
    const std::uintptr_t aligned = (start + align - 1) / align * align;
    auto* result = reinterpret_cast<unsigned char*>(aligned);
    *(reinterpret_cast<Header*>(result) - 1) = {bytes, static_cast<std::size_t>(result - block)};
    return result;
}

void Free(void* memory) {
    if (!memory) return;
    auto* result = static_cast<unsigned char*>(memory);
    const Header header = *(reinterpret_cast<Header*>(result) - 1);
    BlockPool::Free(result - header.offset, header.bytes);
}

}  // namespace

void UseBlockPoolForBullet() {
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(Allocate, Free);
        return true;
    }();
    (void)installed;
}

}  // namespace engine
