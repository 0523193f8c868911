#include "engine/core/BlockPool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_TO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_TO_HEAP 1
#endif
#endif

namespace engine {
#ifndef ENGINE_BLOCKS_TO_HEAP
namespace {

// Size classes of 32 bytes up to 4 KiB; larger blocks go to the general heap.
constexpr std::size_t GRAIN = 32;
constexpr std::size_t CLASSES = 128;

// Blocks of one class are carved from slabs of about this size, so objects of a kind sit side by
// side in memory and a walk over them (a frame's hook list) reads few cache lines.
constexpr std::size_t SLAB_BYTES = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Per thread: a block freed on another thread simply joins that thread's lists.
struct FreeLists {
    FreeBlock* heads[CLASSES] = {};
};

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

// Slabs live as long as the process: a block may be in use until the very end (a pooled object
// held by a static), so none is ever given back. The list keeps them reachable.
void* NewSlab(std::size_t bytes) {
    static std::mutex mutex;
    static auto* slabs = new std::vector<void*>();
    void* slab = ::operator new(bytes);
    std::lock_guard lock(mutex);
    slabs->push_back(slab);
    return slab;
}

std::size_t ClassOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN; }

// Fills an empty free list from a new slab, lowest address first.
void Refill(FreeBlock*& head, std::size_t blockBytes) {
    const std::size_t count = SLAB_BYTES / blockBytes > 4 ? SLAB_BYTES / blockBytes : 4;
    auto* slab = static_cast<unsigned char*>(NewSlab(count * blockBytes));
    for (std::size_t i = count; i-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockBytes);
        block->next = head;
        head = block;
    }
}

}  // namespace
#endif

void* BlockPool::Allocate(std::size_t size) {
#ifndef ENGINE_BLOCKS_TO_HEAP
    std::size_t c = ClassOf(size);
    if (c < CLASSES) {
        FreeBlock*& head = Lists().heads[c];
        if (!head) Refill(head, c * GRAIN);
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
#endif
    return ::operator new(size);
}

void BlockPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifndef ENGINE_BLOCKS_TO_HEAP
    std::size_t c = ClassOf(size);
    if (c < CLASSES) {
        auto* free = static_cast<FreeBlock*>(block);
        FreeBlock*& head = Lists().heads[c];
        free->next = head;
        head = free;
        return;
    }
#else
    (void)size;
#endif
    ::operator delete(block);
}

}  // namespace engine
