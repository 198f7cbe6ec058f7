/*
 * Checks that page text is built only from three sequences that agree: glyph runs, line ids and
 * space-before flags, one of each per glyph. One helper makes the runs, so a case spells out only
 * texts, ids and flags. Refusals are compared by their exact message, so rewording a message means
 * changing its case here.
 */
#include "render/page_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/white_space.hpp"

namespace ts::render {
namespace {

// Puts the texts side by side on one row, each box 5 wide with a gap of 1, so the second spans x 6
// to 11. Runs given a second line id stay on that row too; the ids do not follow from the boxes.
std::vector<TextRun> runs_of(std::initializer_list<const char*> texts) {
    std::vector<TextRun> runs;
    float x = 0;
    for (const char* t : texts) {
        TextRun run;
        run.text = t;
        run.bbox = {x, 0, x + 5, 10};
        x += 6;
        runs.push_back(run);
    }
    return runs;
}

TEST(PageText, EmptyPageHasThreeEmptySequences) {
    auto text = PageText::from_sequences({}, {}, {});
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->empty());
    EXPECT_TRUE(text->line_ids().empty());
    EXPECT_TRUE(text->space_before().empty());
    EXPECT_EQ(*text, PageText{});
}

TEST(PageText, AcceptsLinesWithSpacesInside) {
    // "Hello world" as ten glyphs, then a second line.
    auto text = PageText::from_sequences(
        runs_of({"H", "e", "l", "l", "o", "w", "o", "r", "l", "d", "N", "o"}),
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1},
        {false, false, false, false, false, true, false, false, false, false, false, false});
    ASSERT_TRUE(text.has_value()) << text.error();
    // The space in "Hello world" is the flag on run 5, not a run, so the size is ten letters plus
    // the two of "No".
    EXPECT_EQ(text->size(), 12u);
    EXPECT_EQ(text->runs()[5].text, "w");
}

TEST(PageText, RejectsBrokenInvariants) {
    struct Case {
        std::vector<TextRun> runs;
        std::vector<std::uint32_t> lines;
        std::vector<bool> spaces;
        const char* message;
    };
    // The last three cases put the blank on either side of the flagged gap. The message names run
    // 1, which carries the flag, even when run 0 is the blank one.
    const Case cases[] = {
        {runs_of({"a", "b"}),
         {0},
         {false, false},
         "page text sequences differ in length (2 runs, 1 line ids, 2 space flags)"},
        {runs_of({"a", "b"}), {1, 0}, {false, false}, "page text line ids decrease at run 1"},
        {runs_of({"a", "b"}), {0, 0}, {true, false}, "page text has a space before line start 0"},
        {runs_of({"a", "b"}), {0, 1}, {false, true}, "page text has a space before line start 1"},
        {runs_of({"a", " "}),
         {0, 0},
         {false, true},
         "page text has a space next to a blank run at run 1"},
        {runs_of({"\xE3\x80\x80", "b"}),
         {0, 0},
         {false, true},
         "page text has a space next to a blank run at run 1"},
        {runs_of({"a", ""}),
         {0, 0},
         {false, true},
         "page text has a space next to a blank run at run 1"},
    };
    for (const Case& c : cases) {
        auto text = PageText::from_sequences(c.runs, c.lines, c.spaces);
        // Must end the test on failure, since error() on an expected holding a value is undefined.
        ASSERT_FALSE(text.has_value()) << c.message;
        EXPECT_EQ(text.error(), c.message);
    }
}

TEST(PageText, BlankTextIsUnicodeWhiteSpaceOnly) {
    EXPECT_TRUE(is_blank_text(""));
    EXPECT_TRUE(is_blank_text(" \t\xC2\xA0"));
    EXPECT_FALSE(is_blank_text(" x "));
    EXPECT_FALSE(is_blank_text("\xE2\x80\x8B"));  // zero-width space is not white space
    // A run of one ASCII character, told without decoding, reads as the
    // table has it.
    for (char32_t c = 0; c < 0x80; ++c)
        EXPECT_EQ(is_blank_text(std::string(1, static_cast<char>(c))), base::is_white_space(c))
            << static_cast<unsigned>(c);
}

}  // namespace
}  // namespace ts::render
