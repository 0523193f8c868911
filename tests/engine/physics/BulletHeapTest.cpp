#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/BulletHeap.h"

namespace {

// Bullet asks for blocks of any size at its own alignments; each must be aligned, usable to its
// last byte and apart from the others, and come back whole.
TEST(BulletHeap, BlocksKeepTheirAlignmentSizeAndContents) {
    engine::UseBlockPoolForBullet();
    struct Block {
        unsigned char* p;
        size_t size;
        int align;
    };
    std::vector<Block> blocks;
    for (const size_t size : {1u, 24u, 100u, 4000u, 5000u})
        for (const int align : {4, 16, 64, 128}) {
            auto* p = static_cast<unsigned char*>(btAlignedAlloc(size, align));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(align), 0u) << size << " @" << align;
            std::memset(p, static_cast<int>(blocks.size() & 0xff), size);
            blocks.push_back({p, size, align});
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t k = 0; k < blocks[i].size; ++k) ASSERT_EQ(blocks[i].p[k], static_cast<unsigned char>(i & 0xff)) << i;
    for (const Block& b : blocks) btAlignedFree(b.p);
    btAlignedFree(nullptr);
}

}  // namespace
