/*
 * Checks that the marker survives a round trip for characters inside and beyond 16 bits, keeps its
 * place when replaced, and is read only from a string with content.
 */
#include "fonts/undrawn_marker.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

using cos::Dictionary;
using cos::Object;

TEST(UndrawnMarker, StoresReplacesAndRemovesInPlace) {
    Dictionary dict;
    cos::dict_set(dict, "Type", Object::name("Annot"));
    set_undrawn_marker(dict, U'\u0141');
    // A key added after the marker makes its position testable: replacing must leave it at index
    // 1, and removing it must move Subtype there.
    cos::dict_set(dict, "Subtype", Object::name("Text"));
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_EQ(dict.entries[1].key, "TSUndrawn");
    EXPECT_EQ(read_undrawn_marker(dict), U'\u0141');

    set_undrawn_marker(dict, U'\U0001F600');
    EXPECT_EQ(dict.entries[1].key, "TSUndrawn");
    EXPECT_EQ(read_undrawn_marker(dict), U'\U0001F600');

    set_undrawn_marker(dict, std::nullopt);
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.entries[1].key, "Subtype");
    EXPECT_EQ(read_undrawn_marker(dict), std::nullopt);
}

TEST(UndrawnMarker, OnlyANonEmptyStringCounts) {
    Dictionary dict;
    cos::dict_set(dict, "TSUndrawn", Object::name("X"));
    EXPECT_EQ(read_undrawn_marker(dict), std::nullopt);
    cos::dict_set(dict, "TSUndrawn", Object::string(""));
    EXPECT_EQ(read_undrawn_marker(dict), std::nullopt);
    // A longer string still counts, but only its first character is returned.
    cos::dict_set(dict, "TSUndrawn", Object::string("xy"));
    EXPECT_EQ(read_undrawn_marker(dict), U'x');
}

}  // namespace
}  // namespace ts::fonts
