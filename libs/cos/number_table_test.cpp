/*
 * Checks the hash table by running the same inserts, overwrites, lookups, filtering and clearing
 * on it and on a std::map, then comparing the two. One table goes through all the steps for a set
 * of numbers, so each step starts from the state the last one left. The -1 values written in the
 * second pass decide what the later filter drops.
 */
#include "cos/number_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace ts::cos {
namespace {

// The table against std::map over the same operations, for sets of numbers
// that probe it differently: consecutive runs, the extremes, numbers that
// share their low bits, and random ones.
TEST(NumberTable, AgreesWithAnOrderedMap) {
    std::vector<std::uint32_t> random(3'000);
    std::mt19937 rng(7);
    for (std::uint32_t& n : random) n = static_cast<std::uint32_t>(rng());
    std::vector<std::uint32_t> run(5'000);
    for (std::uint32_t i = 0; i < run.size(); ++i) run[i] = i;
    std::vector<std::uint32_t> strided(2'000);
    // The largest entry is 1999 << 16 = 131006464, so the shifts stay within 32 bits.
    for (std::uint32_t i = 0; i < strided.size(); ++i) strided[i] = i << 16;
    const std::vector<std::vector<std::uint32_t>> cases = {
        {}, {0}, {0xFFFFFFFFu, 0, 1, 0xFFFFFFFEu}, run, strided, random};
    for (const std::vector<std::uint32_t>& numbers : cases) {
        SCOPED_TRACE(numbers.size());
        NumberTable<int> table;
        std::map<std::uint32_t, int> expected;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            bool inserted = false;
            table.find_or_add(numbers[i], inserted) = static_cast<int>(i);
            // Compared before the map is updated, since the random set may repeat a number and a
            // repeat must report false.
            EXPECT_EQ(inserted, !expected.contains(numbers[i]));
            expected[numbers[i]] = static_cast<int>(i);
        }
        // Numbers listed again replace their value in place.
        for (std::size_t i = 0; i < numbers.size(); i += 3) {
            bool inserted = true;
            table.find_or_add(numbers[i], inserted) = -1;
            EXPECT_FALSE(inserted);
            expected[numbers[i]] = -1;
        }
        EXPECT_EQ(table.size(), expected.size());
        for (const auto& [number, value] : expected) {
            const int* found = table.find(number);
            // Ends the test on a missing number, as the next line dereferences the pointer.
            ASSERT_TRUE(found) << number;
            EXPECT_EQ(*found, value);
        }
        EXPECT_EQ(table.find(12345678u) != nullptr, expected.contains(12345678u));

        // For {0xFFFFFFFF, 0, 1, 0xFFFFFFFE} the pass above set the first and last values to -1,
        // and 1 is odd, so only 0 stays.
        table.retain(
            [](std::uint32_t number, int value) { return number % 2 == 0 && value != -1; });
        std::erase_if(expected,
                      [](const auto& item) { return item.first % 2 != 0 || item.second == -1; });
        EXPECT_EQ(table.size(), expected.size());
        std::map<std::uint32_t, int> visited;
        table.for_each([&](std::uint32_t number, int value) { visited[number] = value; });
        EXPECT_EQ(visited, expected);
        for (std::uint32_t number : numbers) {
            EXPECT_EQ(table.find(number) != nullptr, expected.contains(number)) << number;
        }

        table.clear();
        EXPECT_EQ(table.size(), 0u);
        for (std::uint32_t number : numbers) EXPECT_EQ(table.find(number), nullptr);
        // For the empty set the table still has no slots here, so this insertion also makes the
        // first allocation.
        bool inserted = false;
        table.find_or_add(42, inserted) = 7;
        EXPECT_TRUE(inserted);
        EXPECT_EQ(*table.find(42), 7);
        EXPECT_EQ(table.size(), 1u);
    }
}

}  // namespace
}  // namespace ts::cos
