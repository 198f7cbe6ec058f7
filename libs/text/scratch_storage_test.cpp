#include "text/scratch_storage.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace ts::text {
namespace {

// Each test starts from a thread of its own, with nothing kept.
template <typename Body>
void on_fresh_thread(Body body) {
    std::jthread(body).join();
}

TEST(ScratchStorage, BlockSizesRoundUpInEighthsOfTheirPowerOfTwo) {
    struct Case {
        std::size_t bytes, block;
    };
    const Case cases[] = {
        {0, 0},
        {100, 100},                                      // small: as asked
        {kSmallestScratchBlock - 1, kSmallestScratchBlock - 1},
        {kSmallestScratchBlock, kSmallestScratchBlock},  // a step exactly
        {kSmallestScratchBlock + 1, kSmallestScratchBlock + 2048},
        {40000, 40960},   // steps of 4 KB from 32 KB
        {40960, 40960},
        {400000, 425984},  // steps of 32 KB from 256 KB
    };
    for (const Case& c : cases) EXPECT_EQ(scratch_block_bytes(c.bytes), c.block) << c.bytes;
}

TEST(ScratchStorage, ABlockGivenBackServesTheNextRequestOfItsSize) {
    on_fresh_thread([] {
        void* first = take_scratch_block(40000);
        give_back_scratch_block(first, 40000);
        EXPECT_EQ(kept_scratch_bytes(), scratch_block_bytes(40000));
        // Another size class is served afresh, and the kept block stays.
        void* other = take_scratch_block(100000);
        EXPECT_NE(other, first);
        give_back_scratch_block(other, 100000);
        // The same class, asked for a little less, takes it back.
        EXPECT_EQ(take_scratch_block(39000), first);
        EXPECT_EQ(kept_scratch_bytes(), scratch_block_bytes(100000));
        give_back_scratch_block(first, 39000);
        // Small blocks are never kept.
        give_back_scratch_block(take_scratch_block(1000), 1000);
        EXPECT_EQ(kept_scratch_bytes(), scratch_block_bytes(100000) + scratch_block_bytes(40000));
    });
}

TEST(ScratchStorage, WhatAThreadKeepsStaysWithinItsBound) {
    on_fresh_thread([] {
        // A block past the bound is freed, not kept.
        give_back_scratch_block(take_scratch_block(kKeptScratchBytes + 1), kKeptScratchBytes + 1);
        EXPECT_EQ(kept_scratch_bytes(), 0u);
        // Many blocks in use at once, given back: the bound holds, smaller
        // blocks make room for a larger one, and none for a smaller one.
        const std::size_t sizes[] = {1 << 20, 3 << 20, 64 << 10, 5 << 20, 2 << 20, 32 << 10};
        std::vector<void*> blocks;
        for (std::size_t bytes : sizes) blocks.push_back(take_scratch_block(bytes));
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            give_back_scratch_block(blocks[k], sizes[k]);
            EXPECT_LE(kept_scratch_bytes(), kKeptScratchBytes) << k;
        }
        EXPECT_EQ(kept_scratch_bytes(), std::size_t{3 << 20} + (5 << 20));
        EXPECT_EQ(take_scratch_block(5 << 20), blocks[3]);
        EXPECT_EQ(take_scratch_block(3 << 20), blocks[1]);
        give_back_scratch_block(blocks[3], 5 << 20);
        give_back_scratch_block(blocks[1], 3 << 20);
    });
}

TEST(ScratchStorage, KeptBlocksBelongToTheirThread) {
    on_fresh_thread([] {
        give_back_scratch_block(take_scratch_block(40000), 40000);
        std::size_t kept_elsewhere = 1;
        std::jthread([&] { kept_elsewhere = kept_scratch_bytes(); }).join();
        EXPECT_EQ(kept_elsewhere, 0u);
        EXPECT_EQ(kept_scratch_bytes(), scratch_block_bytes(40000));
    });
}

TEST(ScratchStorage, AScratchVectorStartsZeroedOnAKeptBlock) {
    on_fresh_thread([] {
        const std::uint8_t* first = nullptr;
        {
            ScratchVector<std::uint8_t> v(40000, 0xab);
            first = v.data();
        }
        const ScratchVector<std::uint8_t> again(40000);
        EXPECT_EQ(again.data(), first);  // the block came back
        for (std::uint8_t b : again) ASSERT_EQ(b, 0);
    });
}

}  // namespace
}  // namespace ts::text
