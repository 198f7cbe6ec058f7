/*
 * Exercises the tree reader on literal texts: order and duplicates of members, number kinds, depth
 * and count limits, value ends, and how failures are classified. The two limits are tested on both
 * sides, with the largest accepted input next to the first refused one. Failures are mostly told
 * apart by the error's kind and offset, and a few end-of-input cases also check the wording
 * through json_read_error_text.
 */
#include "ui/settings/json_tree.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/settings/json_describe.hpp"

namespace ts::ui {
namespace {

// Arrays inside one another with nothing in the innermost; depth 2 gives "[[]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonTree, KeepsMembersInOrderWithDuplicates) {
    const auto tree = parse_json_tree(R"({"b":1,"a":[true,null],"b":"x"})");
    ASSERT_TRUE(tree);
    const auto& members = *tree->as_object();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, "b");
    EXPECT_EQ(members[1].name, "a");
    EXPECT_EQ(members[2].name, "b");
    EXPECT_EQ(*find_member(*tree, "b")->as_string(), "x") << "the lookup takes the last one";
    // Names come out sorted here, since nlohmann's default object is a sorted map, while the tree
    // above kept the order of the text.
    EXPECT_EQ(to_nlohmann(*tree).dump(), R"({"a":[true,null],"b":"x"})");
}

TEST(JsonTree, NumbersKeepTheirKind) {
    const auto tree = parse_json_tree("[-3, 18446744073709551615, 1.5, 1e400]");
    ASSERT_FALSE(tree) << "a number too large for a double is refused";
    const auto ok = parse_json_tree("[-3, 18446744073709551615, 1.5, 1e30]");
    ASSERT_TRUE(ok);
    const auto& items = *ok->as_array();
    // -3 is an integer but negative, and 1.5 below is held as a double, so neither has an unsigned
    // form.
    EXPECT_EQ(items[0].as_unsigned(), std::nullopt);
    EXPECT_EQ(items[0].as_double(), -3.0);
    EXPECT_EQ(items[1].as_unsigned(), 18446744073709551615u);
    EXPECT_EQ(items[2].as_unsigned(), std::nullopt);
    EXPECT_EQ(items[3].as_double(), 1e30);
}

TEST(JsonTree, DepthLimitIs128) {
    EXPECT_TRUE(parse_json_tree(nested(128)));
    const auto deep = parse_json_tree(nested(129));
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().kind, JsonErrorKind::RecursionLimit);
    EXPECT_EQ(deep.error().offset, 129u) << "at the 129th bracket";
    // Far deeper input stops at once, without recursion.
    EXPECT_FALSE(parse_json_tree(std::string(1'000'000, '[')));
}

TEST(JsonTree, ValueCountIsBounded) {
    std::string many = "[0";
    // The array counts as a value too, so the text holds kJsonMaxValues - 1 zeros: one before the
    // loop and kJsonMaxValues - 2 from it.
    for (std::size_t i = 1; i < kJsonMaxValues - 1; ++i) many += ",0";
    EXPECT_TRUE(parse_json_tree(many + "]")) << "the array and its items";
    const auto over = parse_json_tree(many + ",0]");
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, JsonErrorKind::TooManyValues);
}

TEST(JsonTree, ValueEndsAndTrailingText) {
    struct Case {
        std::string_view text;
        std::size_t end;
    };
    // A number at the end of the text and one before a space take different paths to their end;
    // trailing blanks stay outside the value.
    for (const Case& c : {Case{"12", 2}, Case{"12 ", 2}, Case{"\"ab\"\n", 4}, Case{"{} ", 2},
                          Case{"[1,2]", 5}, Case{"true\t", 4}}) {
        const auto tree = parse_json_tree(c.text);
        ASSERT_TRUE(tree) << c.text;
        EXPECT_EQ(tree->end, c.end) << c.text;
    }
    const auto trailing = parse_json_tree("{}  x");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error().kind, JsonErrorKind::TrailingCharacters);
    EXPECT_EQ(trailing.error().offset, 5u);
    EXPECT_FALSE(parse_json_tree("{} {}"));
    EXPECT_FALSE(parse_json_tree("1 2"));
}

TEST(JsonTree, EndOfInputAndSyntaxErrors) {
    // Blank text fails like a value cut short: the reader met the end before the outermost value
    // was complete.
    for (std::string_view text : {"", "   ", "[1,", "{\"a\":", "tru", "\"abc"}) {
        const auto tree = parse_json_tree(text);
        ASSERT_FALSE(tree) << text;
        EXPECT_EQ(tree.error().kind, JsonErrorKind::EndOfInput) << text;
        EXPECT_EQ(tree.error().offset, text.size()) << text;
    }
    EXPECT_EQ(json_read_error_text(parse_json_tree("").error()), "EOF while parsing a value");
    EXPECT_EQ(json_read_error_text(parse_json_tree("[1,").error()), "EOF while parsing a list");
    EXPECT_EQ(json_read_error_text(parse_json_tree("{\"a\":1").error()),
              "EOF while parsing an object");
    // These go wrong at a character and not for want of more text. "[1] // c" is refused as
    // trailing text, because comments are not skipped.
    for (std::string_view text :
         {"x", "[1,]", "{'a':1}", "{\"a\" 1}", "\"\x01\"", "\"\xff\"", "[1] // c", "NaN"}) {
        const auto tree = parse_json_tree(text);
        ASSERT_FALSE(tree) << text;
        EXPECT_NE(tree.error().kind, JsonErrorKind::EndOfInput) << text;
    }
}

TEST(JsonTree, PositionsCountLinesAndColumns) {
    const std::string_view text = "{\n  \"a\": 1\n} x";
    EXPECT_EQ(position_at(text, 1).line, 1u);
    EXPECT_EQ(position_at(text, 1).column, 1u);
    // The last line is "} x", three characters long.
    const TextPosition after = position_at(text, text.size());
    EXPECT_EQ(after.line, 3u);
    EXPECT_EQ(after.column, 3u);
}

}  // namespace
}  // namespace ts::ui
