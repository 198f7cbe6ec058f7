#include "text/key_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace ts::text {
namespace {

std::vector<std::size_t> stable_reference(const std::vector<std::uint64_t>& keys) {
    std::vector<std::size_t> out(keys.size());
    std::iota(out.begin(), out.end(), std::size_t{0});
    std::stable_sort(out.begin(), out.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return out;
}

// Below and above the size where the radix sort takes over, with keys that
// share their high or low digits, many ties, and whole 64-bit keys; sorted
// as positions and, where they fit 32 bits, as words of key and position.
TEST(KeySort, PositionsComeByKeyThenPosition) {
    std::mt19937_64 rng(3);
    struct Case {
        const char* name;
        std::uint64_t mask;   // the bits that vary
        std::uint64_t shift;  // where they sit
    };
    for (std::size_t n : {0u, 1u, 2u, 255u, 256u, 257u, 5000u}) {
        for (const Case& c : {Case{"few values", 0x3, 0}, Case{"low digits", 0xffff, 0},
                              Case{"high digits", 0xffff, 48}, Case{"32-bit keys", 0xffffffff, 0},
                              Case{"all digits", ~0ull, 0}}) {
            std::vector<std::uint64_t> keys(n);
            for (std::uint64_t& k : keys) k = (rng() & c.mask) << c.shift;
            const std::vector<std::size_t> expected = stable_reference(keys);
            EXPECT_EQ(positions_by_key(keys), expected) << c.name << " " << n;
            // The same order from words of key and position, for the keys
            // of 32 bits.
            if (std::any_of(keys.begin(), keys.end(), [](std::uint64_t k) { return k >> 32; }))
                continue;
            std::vector<std::uint64_t> words(n);
            for (std::size_t pos = 0; pos < n; ++pos) words[pos] = keys[pos] << 32 | pos;
            sort_position_words(words);
            for (std::size_t k = 0; k < n; ++k)
                ASSERT_EQ(words[k], keys[expected[k]] << 32 | expected[k]) << c.name << " " << n;
        }
    }
}

TEST(KeySort, UnsignedOrderKeysFollowTheTotalOrderOfFloats) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> ascending = {-std::nanf(""), -inf, -1e30f, -1.5f, -0.0f,        0.0f,
                                          1e-40f,         2.5f, 1e30f,  inf,   std::nanf("")};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i)
        EXPECT_LT(unsigned_order_key(ascending[i]), unsigned_order_key(ascending[i + 1])) << i;
}

}  // namespace
}  // namespace ts::text
