#include "base/testing/peak_memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace ts::base::testing {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kBlock = 4096;

// Blocks each written through, so that their pages are resident.
std::vector<std::unique_ptr<char[]>> touched_blocks(std::size_t bytes) {
    std::vector<std::unique_ptr<char[]>> blocks(bytes / kBlock);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(kBlock);
        std::memset(block.get(), 1, kBlock);
    }
    return blocks;
}

// An earlier case leaves memory held and heap pages freed but resident
// (every sixteenth block kept, so the holes stay inside the heap); the case
// measured then allocates its own. Only the case's own counts, even where it
// takes the pages the earlier case freed.
TEST(ResidentPeak, CountsWhatTheCaseAddsNotWhatEarlierCasesLeft) {
    if (!std::ofstream("/proc/self/clear_refs")) GTEST_SKIP() << "the kernel keeps one peak";
    const std::vector<char> held(128 * kMiB, 1);
    std::vector<std::unique_ptr<char[]>> earlier = touched_blocks(64 * kMiB);
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        if (i % 16 != 0) earlier[i].reset();
    }

    const ResidentPeak memory;
    const std::vector<std::unique_ptr<char[]>> own = touched_blocks(32 * kMiB);
    // The case's blocks land in the earlier case's holes, whose edge pages
    // stay resident through the trim: some of its 32 MiB never raise the
    // mark, but far more than the 64 KiB an untrimmed heap would show.
    EXPECT_GE(memory.above_start(), 16 * kMiB);
    EXPECT_LT(memory.above_start(), 96 * kMiB);
    EXPECT_EQ(held[held.size() - 1], 1);
}

}  // namespace
}  // namespace ts::base::testing
