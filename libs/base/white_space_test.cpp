#include "base/white_space.hpp"

#include <gtest/gtest.h>

namespace ts::base {
namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
    const struct {
        std::string_view text;
        std::string_view trimmed;
    } cases[] = {
        {"", ""},
        {" \t\n", ""},
        {"abc", "abc"},
        {"  a b  ", "a b"},
        {"\u00A0\u3000page\u2029", "page"},  // no-break, ideographic, paragraph separator
        {"\u200Bword", "\u200Bword"},        // zero width space is not White_Space
        {"x\u00A0", "x"},
        {"\xFF ", "\xFF"},                                 // invalid bytes are kept as they are
        {"a\xE2\x80 ", "a\xE2\x80"},                       // a cut sequence before the space stays
        {"a\x80\x80\x80\x80\u3000", "a\x80\x80\x80\x80"},  // stray continuation bytes
        {"a\xC2\xA0\xC2\xA0", "a"},                        // two no-break spaces, byte by byte
        {"\xE3\x80\x80", ""},                              // only an ideographic space
    };
    for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
}

TEST(WhiteSpace, SplitsAtRunsOfUnicodeWhiteSpace) {
    using Pieces = std::vector<std::string_view>;
    const struct {
        std::string_view text;
        Pieces pieces;
    } cases[] = {
        {"", {}},
        {" \r\n ", {}},
        {"/Helv 12 Tf 0 g", {"/Helv", "12", "Tf", "0", "g"}},
        {"  1 0 0 rg  ", {"1", "0", "0", "rg"}},
        {"a\u00A0b\u3000\u3000c", {"a", "b", "c"}},  // no-break and ideographic spaces split
        {"a\u200Bb", {"a\u200Bb"}},                  // zero width space does not
        {"x\xFF y", {"x\xFF", "y"}},                 // invalid bytes stay in their piece
    };
    for (const auto& c : cases) EXPECT_EQ(split_white_space(c.text), c.pieces) << c.text;
}

TEST(WhiteSpace, NormalizesToSingleSpaces) {
    EXPECT_EQ(normalize_whitespace("one\t\n\u00A0two"), "one two");
    EXPECT_EQ(normalize_whitespace("  \u3000lead and trail \r\n"), "lead and trail");
    EXPECT_EQ(normalize_whitespace(" \n "), "");
}

}  // namespace
}  // namespace ts::base
