#include "text/least_key_tree.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace ts::text {
namespace {

// The answer of a look at every position.
std::size_t first_at_most_by_scan(const std::vector<std::uint32_t>& keys, std::size_t pos,
                                  std::size_t end, std::uint32_t bound) {
    for (; pos < end; ++pos)
        if (keys[pos] <= bound) return pos;
    return end;
}

// Counts that fill the leaves, leave most of them empty or one short, and
// keys from a few values (so that keys equal to the bound are common), with
// positions taken out meanwhile: every search over random ranges and bounds
// answers as a look at every position does.
TEST(LeastKeyTree, SearchesGiveTheScanAnswer) {
    std::mt19937 rng(3);
    for (const std::size_t count : {1u, 2u, 7u, 64u, 65u, 1000u}) {
        std::uniform_int_distribution<std::uint32_t> value(0, 9);
        std::vector<std::uint32_t> keys(count);
        for (std::uint32_t& key : keys) key = value(rng) == 9 ? LeastKeyTree::kAbsent : value(rng);
        LeastKeyTree tree(count, [&](std::size_t pos) { return keys[pos]; });
        std::uniform_int_distribution<std::size_t> at(0, count - 1);
        for (int round = 0; round < 2000; ++round) {
            if (round % 3 == 0) {
                const std::size_t pos = at(rng);
                keys[pos] = LeastKeyTree::kAbsent;
                tree.take(pos);
            }
            std::size_t pos = at(rng), end = at(rng) + 1;
            if (pos > end) std::swap(pos, end);
            const std::uint32_t bound = value(rng);
            ASSERT_EQ(tree.first_at_most(pos, end, bound),
                      first_at_most_by_scan(keys, pos, end, bound))
                << count << " positions, round " << round;
        }
    }
}

}  // namespace
}  // namespace ts::text
