// The word count's counting rules over texts whose counts are known.
#include "text/count_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::text {
namespace {

TEST(CountText, WordsFollowTheDefaultBoundariesAndCharactersAreScalarValues) {
    const struct {
        const char* text;
        TextCounts counts;  // words, characters, characters without spaces
    } cases[] = {
        {"", {0, 0, 0}},
        {"a\nb", {2, 3, 2}},
        {"foo bar", {2, 7, 6}},
        {"foobar", {1, 6, 6}},
        {"don't", {1, 5, 5}},
        {"3.14", {1, 4, 4}},
        {"e-mail", {2, 6, 6}},
        {"Hello, world!", {2, 13, 12}},
        {" \t—!? ", {0, 6, 3}},
        // Numbers of every numeric category count: Ⅻ (Nl), ½ (No).
        {"\u216B \u00BD", {2, 3, 2}},
        // Symbols alone are no word; the digit beside one is.
        {"\u20AC 5", {1, 3, 2}},
        // Every space of the White_Space list, none a character without spaces.
        {"\u00A0\u1680\u2000\u200A\u2028\u2029\u202F\u205F\u3000\u0085\v\f\r", {0, 13, 0}},
        // A zero-width space is no White_Space.
        {"a\u200Bb", {2, 3, 3}},
        {"caf\u00E9 na\u00EFve", {2, 10, 9}},
        {"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643", {2, 8, 7}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(count_text(c.text), c.counts) << c.text;
    }
}

TEST(CountText, BytesThatAreNotUtf8CountAsCharactersButNeverAsWords) {
    EXPECT_EQ(count_text("\xFF"), (TextCounts{0, 1, 1}));
    EXPECT_EQ(count_text("ab\xC3"), (TextCounts{1, 3, 3}));
    EXPECT_EQ(count_text(std::string("x\0y", 3)), (TextCounts{2, 3, 3}));
}

TEST(CountText, ALongTextCountsEveryWord) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "lorem ipsum ";
    EXPECT_EQ(count_text(text), (TextCounts{40000, 240000, 200000}));
}

}  // namespace
}  // namespace ts::text
