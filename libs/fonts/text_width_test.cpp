#include "fonts/text_width.hpp"

#include <gtest/gtest.h>

namespace ts::fonts {
namespace {

using Lines = std::vector<std::string>;

TEST(TextWidth, SumsTableWidths) {
    EXPECT_DOUBLE_EQ(helvetica_text_width("Hello", 10), 22.78);
    EXPECT_DOUBLE_EQ(helvetica_text_width("", 10), 0);
    EXPECT_DOUBLE_EQ(helvetica_text_width("a\tb", 1), (556 + 278 + 556) / 1000.0);
    // Unencodable characters measure as "?".
    EXPECT_DOUBLE_EQ(helvetica_text_width("\u0141", 1000), helvetica_text_width("?", 1000));
    EXPECT_DOUBLE_EQ(standard_font_text_width(StandardFont::Courier, "abc", 10), 18);
    EXPECT_DOUBLE_EQ(standard_font_text_width(StandardFont::TimesBold, "%", 12), 12);
    // Symbol is measured with the same WinAnsi bytes against its own table.
    EXPECT_DOUBLE_EQ(standard_font_text_width(StandardFont::Symbol, "\"", 1000), 713);
}

TEST(TextWidth, EstimateAllowsForEastAsianText) {
    EXPECT_DOUBLE_EQ(estimate_text_width("\u65E5\u672C", 12), 24);
    EXPECT_DOUBLE_EQ(estimate_text_width("\uFF71\uFF72", 12), 12);
    EXPECT_DOUBLE_EQ(estimate_text_width("\U00020000", 10), 10);
    EXPECT_DOUBLE_EQ(estimate_text_width("Hello", 10), 22.78);
    EXPECT_DOUBLE_EQ(estimate_text_width("\t\u0416", 1000), 278 + 556);
}

TEST(TextWidth, WrapsAtWordsAndLineEnds) {
    struct Case {
        std::string_view text;
        double size;
        double max;
        Lines lines;
    };
    const Case cases[] = {
        {"aaa bbb", 10, 20, {"aaa", "bbb"}},
        {"aaa bbb", 10, 36.14, {"aaa bbb"}},
        {"a\r\nb", 10, 100, {"a", "", "b"}},
        {"a\n", 10, 100, {"a", ""}},
        {"", 10, 100, {""}},
        {"  x", 10, 100, {"  x"}},
        {"a  b", 10, 100, {"a  b"}},
        // A word wider than the maximum is broken between characters.
        {"WWWWW", 10, 20, {"WW", "WW", "W"}},
        {"W", 10, 1, {"W"}},
        {"ab WWWWW", 10, 20, {"ab", "WW", "WW", "W"}},
        // A line of only spaces is dropped when the next word does not fit.
        {"   WWW", 10, 20, {"WW", "W"}},
        {"aaa WWW bb", 10, 20, {"aaa", "WW", "W", "bb"}},
        {"aaa WWW b", 10, 20, {"aaa", "WW", "W b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(wrap_text_helvetica(c.text, c.size, c.max), c.lines);
    }
}

TEST(TextWidth, EstimatedWrapCountsWideCharactersAsAnEm) {
    // Four CJK characters at size 10 are 40 wide: two fit in 20.
    EXPECT_EQ(wrap_text_estimated("\u65E5\u672C\u65E5\u672C", 10, 20),
              (std::vector<std::string>{"\u65E5\u672C", "\u65E5\u672C"}));
    // In Helvetica widths they would count as "?" and all fit.
    EXPECT_EQ(wrap_text_helvetica("\u65E5\u672C\u65E5\u672C", 10, 23).size(), 1u);
    EXPECT_EQ(wrap_text_estimated("ab WWWWW", 10, 20),
              (std::vector<std::string>{"ab", "WW", "WW", "W"}));
}

TEST(TextWidth, WrappedLinesFit) {
    const std::string text = "The quick brown fox jumps over the lazy dog, again and again.";
    for (const std::string& line : wrap_text_helvetica(text, 12, 80)) {
        EXPECT_LE(helvetica_text_width(line, 12), 80) << line;
    }
}

}  // namespace
}  // namespace ts::fonts
