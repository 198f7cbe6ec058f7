/*
 * Checks the choice of font, the width model, the splitting of plain text and the placing of lines
 * against positions worked out by hand. The tests set no faces, so all widths come from the
 * standard-font model and do not depend on installed fonts. Most numbers rest on size 10: a line
 * is 1.15 * 10 = 11.5 high, its baseline lies 8.95 below its top, and "Hello" is 22.78 wide in
 * Helvetica.
 */
#include "xfa/text_block.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::xfa {
namespace {

TextBlockStyle helvetica(double size = 10) {
    TextBlockStyle style;
    style.size = size;
    return style;
}

// Goes through the plain-text splitter, so line ends in the text start new paragraphs, and passes
// an empty resolver, which plain runs never need.
TextBlockLayout lay_out(std::string_view text, TextBox box, ParagraphFormat format = {},
                        TextBlockStyle style = helvetica()) {
    return lay_out_text_block(paragraphs_from_plain_text(text), box, format, style, {});
}

TEST(StandardFamily, TypefacesMapToTheThreeFamilies) {
    // The cases pin the order of the name tests: "mono" beats "sans", and "sans" cancels "serif".
    // "Lucida Console" contains none of the known parts and so falls back to Helvetica.
    const struct {
        const char* typeface;
        StandardFamily family;
    } cases[] = {
        {"Courier New", StandardFamily::Courier},
        {"DejaVu Sans Mono", StandardFamily::Courier},
        {"Georgia", StandardFamily::Times},
        {"Noto Serif", StandardFamily::Times},
        {"Times New Roman", StandardFamily::Times},
        {"Adobe Garamond", StandardFamily::Times},
        {"Minion Pro", StandardFamily::Times},
        {"Microsoft Sans Serif", StandardFamily::Helvetica},
        {"Arial", StandardFamily::Helvetica},
        {"Lucida Console", StandardFamily::Helvetica},
        {"", StandardFamily::Helvetica},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standard_family_for_typeface(c.typeface), c.family) << c.typeface;
    }
}

// Samples all three blocks of the table, including its first and last entries, so a shifted offset
// or swapped bold and italic steps would show.
TEST(StandardFamily, TwelveFontResources) {
    EXPECT_EQ(standard_font_resource(StandardFamily::Helvetica, false, false).resource_name,
              "Helv");
    EXPECT_EQ(standard_font_resource(StandardFamily::Helvetica, true, true).base_font,
              "Helvetica-BoldOblique");
    EXPECT_EQ(standard_font_resource(StandardFamily::Courier, false, true).resource_name, "CoOb");
    EXPECT_EQ(standard_font_resource(StandardFamily::Times, false, false).base_font, "Times-Roman");
    EXPECT_EQ(standard_font_resource(StandardFamily::Times, true, true).resource_name, "TiBI");
    EXPECT_EQ(standard_font_resource(StandardFamily::Times, false, true).base_font, "Times-Italic");
}

TEST(WidthModel, HelloInEachFamily) {
    // In Helvetica units the word is 722 + 556 + 222 + 222 + 556 = 2278. Courier has the same
    // width in bold, since no factor applies to it.
    const struct {
        StandardFamily family;
        bool bold;
        double width;
    } cases[] = {
        {StandardFamily::Helvetica, false, 22.78}, {StandardFamily::Helvetica, true, 22.78 * 1.04},
        {StandardFamily::Times, false, 20.9576},   {StandardFamily::Times, true, 22.78 * 0.96},
        {StandardFamily::Courier, false, 30},      {StandardFamily::Courier, true, 30},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(standard_text_width(c.family, c.bold, "Hello", 10), c.width, 1e-9);
    }
    // The Euro; Courier counts characters.
    EXPECT_NEAR(standard_text_width(StandardFamily::Helvetica, false, "\u20AC", 10), 5.56, 1e-9);
    // Two characters of 600 units make 12 points, although they take up five bytes in UTF-8.
    EXPECT_NEAR(standard_text_width(StandardFamily::Courier, false, "\u00e9\u4e2d", 10), 12, 1e-9);
}

TEST(PlainTextParagraphs, SeparatorsEndParagraphs) {
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", {""}},
        {"a\n", {"a", ""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\u2028b\u2029c", {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        const auto paragraphs = paragraphs_from_plain_text(c.text);
        // The count has to stop the test when it is wrong, because the loop indexes the expected
        // pieces by paragraph.
        ASSERT_EQ(paragraphs.size(), c.pieces.size()) << c.text;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            EXPECT_EQ(paragraphs[i].h_align, XfaHAlign::Unset);
            ASSERT_EQ(paragraphs[i].runs.size(), 1u);
            EXPECT_EQ(paragraphs[i].runs[0].text, c.pieces[i]);
        }
    }
}

TEST(TextBlock, HeightsOfEmptyAndBlankParagraphs) {
    ParagraphFormat spaced;
    spaced.space_above = 2;
    spaced.space_below = 3;
    const struct {
        const char* text;
        ParagraphFormat format;
        double height;
        std::size_t runs;
    } cases[] = {
        {"", spaced, 5, 0},
        {"a\n", {}, 11.5, 1},
        {"a\n\nb", {}, 34.5, 2},
        {"a\n\nb", spaced, 34.5 + 15, 2},
    };
    for (const auto& c : cases) {
        const auto layout = lay_out(c.text, {0, 0, 200, 0}, c.format);
        EXPECT_NEAR(layout.height, c.height, 1e-9) << c.text;
        EXPECT_EQ(layout.runs.size(), c.runs) << c.text;
    }
    ParagraphFormat fixed;
    // A fixed line height replaces the 1.15 factor for blank lines too, hence 3 * 20.
    fixed.line_height = 20;
    EXPECT_NEAR(lay_out("a\n\nb", {0, 0, 200, 0}, fixed).height, 60, 1e-9);
}

TEST(TextBlock, SingleLineBaseline) {
    const auto layout = lay_out("Hello", {0, 0, 200, 0});
    EXPECT_NEAR(layout.height, 11.5, 1e-9);
    ASSERT_EQ(layout.runs.size(), 1u);
    // The line's bottom is at 11.5; half of 11.5 - 8 is 1.75 and 0.08 * 10 is 0.8, which leaves
    // 8.95.
    EXPECT_NEAR(layout.runs[0].y, 8.95, 1e-9);
    EXPECT_NEAR(layout.runs[0].x, 0, 1e-9);
}

TEST(TextBlock, VerticalAndHorizontalAlignment) {
    // The box height of 51.5 leaves 40 points beside a line of 11.5, so the middle moves the text
    // down by 20 and the bottom by 40.
    ParagraphFormat format;
    format.v_align = 1;
    format.h_align = 1;
    // The trailing space is left out of the centring but kept in the run.
    const auto centred = lay_out("Hello ", {10, 100, 100, 51.5}, format);
    ASSERT_EQ(centred.runs.size(), 1u);
    EXPECT_EQ(centred.runs[0].text, "Hello ");
    EXPECT_NEAR(centred.runs[0].x, 10 + (100 - 22.78) / 2, 1e-9);
    EXPECT_NEAR(centred.runs[0].y, 100 + 20 + 8.95, 1e-9);
    format.v_align = 2;
    format.h_align = 2;
    const auto right = lay_out("Hello", {10, 100, 100, 51.5}, format);
    EXPECT_NEAR(right.runs[0].x, 10 + 100 - 22.78, 1e-9);
    EXPECT_NEAR(right.runs[0].y, 100 + 40 + 8.95, 1e-9);
    // Justify is placed as left.
    format.h_align = 3;
    EXPECT_NEAR(lay_out("Hello", {10, 0, 100, 0}, format).runs[0].x, 10, 1e-9);
}

TEST(TextBlock, WordsWrapAndLongWordsBreakBetweenCharacters) {
    // Courier at 10: 6 points per character.
    TextBlockStyle courier = helvetica();
    courier.family = StandardFamily::Courier;
    // Two words with their spaces are eight characters, exactly the 48 points available; a width
    // equal to the limit still fits.
    const auto wrapped = lay_out("aaa bbb ccc", {0, 0, 48, 0}, {}, courier);
    ASSERT_EQ(wrapped.runs.size(), 2u);
    EXPECT_EQ(wrapped.runs[0].text, "aaa bbb ");
    EXPECT_EQ(wrapped.runs[1].text, "ccc");
    EXPECT_NEAR(wrapped.runs[1].y - wrapped.runs[0].y, 11.5, 1e-9);

    // The trailing space of a broken word is its last piece.
    const auto broken = lay_out("abcdefghij xy", {0, 0, 30, 0}, {}, courier);
    ASSERT_EQ(broken.runs.size(), 3u);
    EXPECT_EQ(broken.runs[0].text, "abcde");
    EXPECT_EQ(broken.runs[1].text, "fghij");
    EXPECT_EQ(broken.runs[2].text, " xy");
    // After two pieces of five, "kl " takes 18 points and "xy" another 12, which fills the 30
    // points exactly.
    const auto rest = lay_out("abcdefghijkl xy", {0, 0, 30, 0}, {}, courier);
    ASSERT_EQ(rest.runs.size(), 3u);
    EXPECT_EQ(rest.runs[2].text, "kl xy");  // the last piece shares its line

    // A character wider than the line stays on a line of its own.
    const auto narrow = lay_out("ab", {0, 0, 1, 0}, {}, courier);
    ASSERT_EQ(narrow.runs.size(), 2u);

    // A first-line indent shortens only the first line.
    ParagraphFormat indented;
    indented.text_indent = 12;
    // The first line has 48 - 12 = 36 points, too few for two words of 24. The next line has all
    // 48 again and holds 24 + 18 = 42.
    const auto first = lay_out("aaa bbb ccc", {0, 0, 48, 0}, indented, courier);
    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].text, "aaa ");
    EXPECT_NEAR(first.runs[0].x, 12, 1e-9);
    EXPECT_EQ(first.runs[1].text, "bbb ccc");
}

TEST(TextBlock, SizesAreHeldAndRunsSplitByStyle) {
    RichParagraph p;
    // The first two runs lie outside the size range on either side; the third inherits everything
    // from the block and takes its text from the resolver, not from its own empty string.
    p.runs.push_back({{0.5, std::nullopt, std::nullopt, std::nullopt}, "a ", {}});
    p.runs.push_back({{500.0, true, std::nullopt, std::nullopt}, "b", {}});
    p.runs.push_back({{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "", {"ref"}});
    const auto layout = lay_out_text_block(
        {p}, {0, 0, 10000, 0}, {}, helvetica(),
        [](std::string_view embed) { return std::string(embed == "ref" ? "R" : ""); });
    // The box is wide enough for a single line, so the three runs come from the differing styles
    // and not from wrapping.
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].size, 1);
    EXPECT_EQ(layout.runs[1].size, 300);
    EXPECT_TRUE(layout.runs[1].bold);
    EXPECT_EQ(layout.runs[2].text, "R");
    // The largest run sets the height of the whole line.
    EXPECT_NEAR(layout.height, 1.15 * 300, 1e-9);
}

TEST(TextBlock, NormalisesSpacesAndDashes) {
    const auto layout = lay_out("a\u2009b\u00ADc\u2013d\u2019e", {0, 0, 1000, 0});
    // The thin space became a break point, so the text was cut into two words; their equal style
    // joins them into one run again.
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, "a bc-d'e");
}

TEST(TextBlock, MeasureIgnoresVerticalAlignment) {
    ParagraphFormat bottom;
    bottom.v_align = 2;
    EXPECT_NEAR(
        measure_text_height(paragraphs_from_plain_text("a\nb\nc"), 100, bottom, helvetica(), {}),
        3 * 11.5, 1e-9);
}

TEST(TextBlock, AMegabyteWordBreaksInLinearTime) {
    // An x is 500 units or 5 points, so a line holds 100 of them and about 10,500 lines result.
    // Measuring the remaining text afresh for each line would make the cost grow with the square
    // of the length.
    const std::string word(1 << 20, 'x');
    const auto layout = lay_out(word, {0, 0, 500, 0});
    EXPECT_GT(layout.runs.size(), 1000u);
}

}  // namespace
}  // namespace ts::xfa
