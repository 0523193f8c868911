#include "engine/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_TO_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_TO_HEAP 1
#endif
#endif

namespace engine {
namespace {

// Size classes of 32 bytes up to 4 KiB; larger blocks go to the general heap.
constexpr std::size_t GRAIN = 32;
constexpr std::size_t CLASSES = 128;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    FreeBlock* heads[CLASSES] = {};
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

// Per thread: a block freed on another thread simply joins that thread's lists.
FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
#ifndef ENGINE_BLOCKS_TO_HEAP
    std::size_t c = ClassOf(size);
    if (c < CLASSES) {
        FreeBlock*& head = Lists().heads[c];
        if (head) {
            FreeBlock* block = head;
            head = block->next;
            return block;
        }
        return ::operator new(c * GRAIN);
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
