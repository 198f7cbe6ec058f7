/*
 * Runs IdTable and IdSet through ids that land in slots and ids that go to the hash map, and
 * checks that callers can't tell the two apart. The tests compare with std::map, insert a long
 * rising run, and change move-only values in place while the slots grow.
 */
#include "base/id_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ts::base {
namespace {

using Id = std::pair<std::uint32_t, std::uint16_t>;

// Every id inserted, in order, with the value of its first insertion: the
// table answers as an ordinary map does, whether an id lands in a slot or
// past them.
TEST(IdTable, AnswersAsAMapForIdsInAndBeyondItsSlots) {
    // The cases steer ids to both stores. In an empty table the slot bound is kFirstSlots, so the
    // number 4096 goes to the hash map while 4095 gets a slot. A second generation of 7 finds the
    // slot taken and goes to the map as well.
    const struct {
        const char* name;
        std::vector<Id> ids;
    } cases[] = {
        {"dense from one", {{1, 0}, {2, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {"second generation of a number", {{7, 0}, {7, 1}, {7, 0}, {7, 1}, {7, 2}}},
        {"generation first seen above zero", {{9, 3}, {9, 0}, {9, 3}}},
        {"far-off numbers", {{4'000'000'000u, 0}, {1, 0}, {4'000'000'000u, 0}, {4095, 0}}},
        {"just past the first slots",
         {{IdTable<int>::kFirstSlots, 0}, {IdTable<int>::kFirstSlots, 0}}},
        {"number zero", {{0, 0}, {0, 65535}, {0, 0}}},
    };
    for (const auto& c : cases) {
        IdTable<int> table;
        std::map<Id, int> expected;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            const auto [number, generation] = c.ids[i];
            // The value is the position of the insertion, so a repeated id that overwrote the
            // first value would show up in the comparison below.
            const bool fresh = expected.try_emplace(c.ids[i], static_cast<int>(i)).second;
            EXPECT_EQ(table.try_emplace(number, generation, static_cast<int>(i)), fresh)
                << c.name << " at " << i;
        }
        EXPECT_EQ(table.size(), expected.size()) << c.name;
        for (const auto& [id, value] : expected) {
            const int* found = table.find(id.first, id.second);
            ASSERT_NE(found, nullptr) << c.name << " " << id.first << " " << id.second;
            EXPECT_EQ(*found, value) << c.name;
        }
        // No case inserts either id; (1, 9) has a number that some cases do hold, under another
        // generation.
        EXPECT_FALSE(table.contains(5, 0)) << c.name;
        EXPECT_FALSE(table.contains(1, 9)) << c.name;
    }
}

TEST(IdTable, KeepsEveryIdOfALongRunAcrossSlotGrowth) {
    IdSet set;
    constexpr std::uint32_t kCount = 100'000;
    // With n - 100 ids held, the bound of twice that plus 4096 stays above n, so this whole run
    // lives in slots and passes through many growths.
    for (std::uint32_t n = 100; n < 100 + kCount; ++n) EXPECT_TRUE(set.insert(n, 0)) << n;
    for (std::uint32_t n = 100; n < 100 + kCount; ++n) EXPECT_FALSE(set.insert(n, 0)) << n;
    EXPECT_EQ(set.size(), kCount);
    EXPECT_TRUE(set.contains(100, 0));
    EXPECT_TRUE(set.contains(100 + kCount - 1, 0));
    // Number 99 has a slot, made when 100 was stored, but no value in it.
    EXPECT_FALSE(set.contains(99, 0));
    EXPECT_FALSE(set.contains(100 + kCount, 0));
}

// Values that can only move, changed in place through find: each change
// stays with its own id while the slots grow past it and beside ids kept
// beyond the slots.
TEST(IdTable, KeepsChangesMadeThroughFindAcrossSlotGrowth) {
    IdTable<std::unique_ptr<int>> table;
    // Ids 1 and 3 of generation 0 take slots; the far-off number and the second generation of 1 go
    // to the hash map.
    const std::vector<Id> ids = {{1, 0}, {4'000'000'000u, 0}, {1, 2}, {3, 0}};
    for (const auto& [number, generation] : ids)
        ASSERT_TRUE(table.try_emplace(number, generation, std::make_unique<int>(0)));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::unique_ptr<int>* value = table.find(ids[i].first, ids[i].second);
        ASSERT_NE(value, nullptr) << i;
        **value = static_cast<int>(i) + 10;
    }
    // Stores 12,284 more values, which makes the slots grow and move the pointers held in them.
    for (std::uint32_t n = 4; n < 3 * IdTable<int>::kFirstSlots; ++n)
        ASSERT_TRUE(table.try_emplace(n, 0, std::make_unique<int>(-1))) << n;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Looked up afresh, because pointers from the first round don't outlive the insertions
        // between.
        std::unique_ptr<int>* value = table.find(ids[i].first, ids[i].second);
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(**value, static_cast<int>(i) + 10) << i;
    }
    // Number 2 was passed over by both rounds of insertion, and 3 is held under generation 0 only.
    EXPECT_EQ(table.find(2, 0), nullptr);
    EXPECT_EQ(table.find(3, 1), nullptr);
}

}  // namespace
}  // namespace ts::base
