/*
 * Tests line_breaks and lay_out_lines together, with a measure that makes each code point 10
 * points wide, so a width of 70 is room for seven characters and the expected lines can be counted
 * by hand. lines_of passes the breaks straight to the layout and turns the byte ranges back into
 * strings. The last test looks at the break offsets themselves.
 */
#include "ui/toolkit/line_breaks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.hpp"

namespace ts::ui {
namespace {

// Every character 10 points wide, whatever its script.
float ten_per_character(std::string_view piece) {
    // Code points are counted, not bytes: a three-byte Japanese character still measures 10.
    return 10.0f * static_cast<float>(base::code_points(piece).size());
}

std::vector<std::string> lines_of(std::string_view text, float width) {
    std::vector<std::string> lines;
    for (const TextLine& line : lay_out_lines(text, line_breaks(text), width, ten_per_character))
        lines.emplace_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

TEST(LineBreaks, JapaneseWrapsWithinItsWidthAndNoLineStartsWithClosingPunctuation) {
    const std::string_view sentence =
        "この文書には署名がありません。署名するには、証明書を選んでから、署名欄をクリックしてくださ"
        "い。";
    // Widths where ImGui's breaking (at spaces only) or a cut at every
    // character would start a line with "、" or "。".
    for (const float width : {50.0f, 60.0f, 70.0f, 80.0f, 90.0f, 140.0f, 150.0f}) {
        const std::vector<std::string> lines = lines_of(sentence, width);
        // Without a wrap the punctuation checks below would pass and prove nothing.
        ASSERT_GT(lines.size(), 1u) << width;
        std::string joined;
        for (const std::string& line : lines) {
            EXPECT_LE(ten_per_character(line), width) << line;
            EXPECT_FALSE(line.starts_with("。")) << width << ": " << line;
            EXPECT_FALSE(line.starts_with("、")) << width << ": " << line;
            joined += line;
        }
        // Joining the lines restores the sentence only because it has no spaces, which would be
        // left out at line ends.
        EXPECT_EQ(joined, sentence) << "nothing lost or doubled at " << width;
    }
}

TEST(LineBreaks, ChineseBreaksBetweenCharacters) {
    EXPECT_EQ(lines_of("打开文件以后，请选择页面。", 50.0f),
              (std::vector<std::string>{"打开文件以", "后，请选择", "页面。"}));
}

TEST(LineBreaks, EnglishWrapsAtSpacesWhichHang) {
    const struct {
        std::string_view text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Print the current page only", 100.0f, {"Print the", "current", "page only"}},
        {"Print the current page only", 1000.0f, {"Print the current page only"}},
        // Spaces at a line's end take no room: "Print the " fits 90 points.
        {"Print the current", 90.0f, {"Print the", "current"}},
        {"Save as PDF/A-1b", 80.0f, {"Save as", "PDF/A-1b"}},
        {"", 100.0f, {""}},
        {"one\ntwo three\n", 1000.0f, {"one", "two three"}},
        {"one\n\ntwo", 1000.0f, {"one", "", "two"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text, c.width), c.lines) << c.text;
}

TEST(LineBreaks, AWordWiderThanTheLineIsCutWhereItRunsOutOfRoom) {
    // "A-" and "report-" together need 90, so they part; "report-" fills its 70 exactly and stays
    // whole.
    EXPECT_EQ(lines_of("A-report-whose-name", 70.0f),
              (std::vector<std::string>{"A-", "report-", "whose-", "name"}));
    // The 20-letter word is cut after 8 and 16 letters; "stic" (40), a space and "is" then take 70
    // of the 80.
    EXPECT_EQ(lines_of("Supercalifragilistic is long", 80.0f),
              (std::vector<std::string>{"Supercal", "ifragili", "stic is", "long"}));
    // A line too narrow for one character still takes one.
    EXPECT_EQ(lines_of("abc", 5.0f), (std::vector<std::string>{"a", "b", "c"}));
    // The two spaces hang after "b" and make no line of their own.
    EXPECT_EQ(lines_of("ab  cd", 10.0f), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(LineBreaks, TextThatIsNotUtf8BreaksOnlyAtLineFeeds) {
    const std::string bad = "ab\xff cd\nef";
    // Offsets are in bytes: the line feed is byte 6, so its break is at 7, and the space at byte 3
    // gives none.
    EXPECT_EQ(line_breaks(bad), (std::vector<LineBreak>{{7, true}, {9, false}}));
    EXPECT_EQ(line_breaks(""), (std::vector<LineBreak>{{0, false}}));
}

}  // namespace
}  // namespace ts::ui
