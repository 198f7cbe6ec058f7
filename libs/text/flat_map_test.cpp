#include "text/flat_map.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace ts::text {
namespace {

// Hashes that crowd the table in different ways: keys that share a slot but
// not a tag, a tag but not a slot, both, or neither.
struct SpreadHash {
    std::size_t operator()(std::uint64_t k) const { return k * 0x9E3779B97F4A7C15ull; }
};
struct SameTagHash {  // the high half, which the tag comes from, never varies
    std::size_t operator()(std::uint64_t k) const { return k & 0xffffffffull; }
};
struct SameSlotHash {  // only the high half varies
    std::size_t operator()(std::uint64_t k) const { return k << 32; }
};
struct SameHash {
    std::size_t operator()(std::uint64_t) const { return 42; }
};

// Inserts keys while looking up present and missing ones, as the merge does,
// and checks every answer against a std::map: the value found, its number
// (numbers count up in the order keys came), and that a missing key is
// missing, across the table's growth.
template <typename Hash>
void check_against_map(std::size_t count, bool reserve) {
    FlatMap<std::uint64_t, int, Hash> map;
    if (reserve) map.reserve(count);
    std::map<std::uint64_t, std::size_t> numbers;
    std::mt19937_64 rng(5);
    std::vector<std::uint64_t> keys;
    for (std::size_t i = 0; i < count; ++i) {
        // Keys with small, large and repeated values.
        const std::uint64_t key = i % 7 == 0 && !keys.empty() ? keys[rng() % keys.size()]
                                  : i % 3 == 0                ? rng()
                                                              : rng() % (4 * count);
        const std::size_t expected = numbers.try_emplace(key, numbers.size()).first->second;
        ASSERT_EQ(map.index_of(key), expected) << "key " << key;
        map[key] += 1;
        keys.push_back(key);
        const std::uint64_t probe = rng() % (4 * count);
        int* found = map.find(probe);
        ASSERT_EQ(found != nullptr, numbers.count(probe) == 1) << "probe " << probe;
    }
    ASSERT_EQ(map.size(), numbers.size());
    std::map<std::uint64_t, int> times;
    for (std::uint64_t key : keys) ++times[key];
    for (const auto& [key, number] : numbers) {
        int* found = map.find(key);
        ASSERT_NE(found, nullptr) << "key " << key;
        EXPECT_EQ(found, &map.value_at(number));
        EXPECT_EQ(*found, times[key]) << "key " << key;
    }
}

TEST(FlatMap, FindsWhatWasEnteredWhateverTheHashesShare) {
    for (bool reserve : {false, true}) {
        check_against_map<SpreadHash>(20000, reserve);
        check_against_map<SameTagHash>(5000, reserve);
        check_against_map<SameSlotHash>(2000, reserve);
        check_against_map<SameHash>(500, reserve);
    }
}

}  // namespace
}  // namespace ts::text
