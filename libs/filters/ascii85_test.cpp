/*
 * Runs ascii85_decode over a table of inputs, each with the bytes it must give and the error
 * detail if it must fail, then over inputs that pass an output cap.
 */
#include "filters/ascii85.hpp"

#include <gtest/gtest.h>

#include "filters/testing/decode_case.hpp"

namespace ts::filters {
namespace {

using testing::check_cases;
using namespace std::string_literals;

// "s8W-!" has the digits 82, 23, 54, 12, 0 and makes 4294967295, the largest group allowed; a last
// digit of '"' adds one and fails. That failure is at 9 with or without "<~", as positions leave
// the prefix out.
TEST(Ascii85Decode, DecodesGroupsAndReportsPositions) {
    check_cases(ascii85_decode, "ASCII85Decode",
                {
                    {"87cURD]j7BEbo7~>", "Hello world", {}},
                    {" \n<~87cURD]j7BEbo7~>", "Hello world", {}},
                    {"87cURD]j7BEbo7", "Hello world", {}},  // no end marker
                    {"87c UR\nD]j7B Ebo7~", "Hello world", {}},
                    {"z", "\0\0\0\0"s, {}},
                    {"zz!!~>", "\0\0\0\0\0\0\0\0\0"s, {}},
                    {"s8W-!", "\xff\xff\xff\xff", {}},
                    {"~87cUR", "", {}},
                    {"", "", {}},
                    {"87cURs8W-\"", "Hell", "group ending at 9 exceeds 2^32"},
                    {"<~87cURs8W-\"", "Hell", "group ending at 9 exceeds 2^32"},
                    {"87cURD]z", "Hell", "'z' inside a group at 7"},
                    {"87cURvz", "Hell", "invalid character 0x76 at 5"},
                    {"87cUR{", "Hell", "invalid character 0x7b at 5"},
                    {"87cURD~>", "Hell", "final group has a single character"},
                    {"87cURs9~>", "Hell", "final group exceeds 2^32"},
                });
}

// A limit of 5 has room for one full group. A second would reach 8 bytes, and the short group in
// "z!!!" would reach 6, which covers the check made after the loop.
TEST(Ascii85Decode, LimitFailsBeforeAGroupThatPassesIt) {
    for (const char* input : {"zz", "z!!!", "87cUR87cUR"}) {
        auto over = ascii85_decode(testing::to_bytes(input), 5);
        ASSERT_FALSE(over) << input;
        EXPECT_EQ(over.error().error, FilterError::limit_exceeded(5)) << input;
    }
}

}  // namespace
}  // namespace ts::filters
