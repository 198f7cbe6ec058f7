// Line layout, bounds and drawable characters of text boxes, and the shaping
// of their lines into runs.
#include "edit/text_box_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "edit/text_box_shaping.hpp"

namespace ts::edit {
namespace {

// The width becomes the right edge with the left edge at 0, so a negative width gives a box with
// reversed corners.
AddedText box_of(std::string text, double width, double size = 10,
                 StandardFamily family = StandardFamily::Helvetica) {
    AddedText box;
    box.text = std::move(text);
    box.rect = {0, 100, width, 50};
    box.size = size;
    box.family = family;
    return box;
}

using Lines = std::vector<std::string>;

TEST(TextBoxLayout, WordsWrapAtTheBoxOrTheFontSize) {
    struct Case {
        const char* what;
        AddedText box;
        Lines lines;
    };
    // The rows rest on Helvetica's widths in thousandths: a, b and d are 556, c is 500, the space
    // 278. At size 10 "aaa" is 16.68 and "aaa bbb" 36.14, so it breaks at 30 but not at 37. At
    // size 12 "ab cd" needs 29.35 against the floor of 12. In 16.7 points "aaa " has room for the
    // word but not for the 2.78 of its space, so the empty word after the space gets its own line.
    const Case cases[] = {
        {"empty text", box_of("", 100), {""}},
        {"letter and line feed", box_of("a\n", 100), {"a", ""}},
        {"two words of 16.68 in 30", box_of("aaa bbb", 30), {"aaa", "bbb"}},
        {"together 36.14 fit 37", box_of("aaa bbb", 37), {"aaa bbb"}},
        // 222 + 278 + 222 thousandths of 12: 8.664 fits the 12-point floor.
        {"zero width wraps at the size", box_of("i i", 0, 12), {"i i"}},
        {"but wider words don't", box_of("ab cd", 0, 12), {"ab", "cd"}},
        {"a word wider than the box stays whole", box_of("wonderful x", 5), {"wonderful", "x"}},
        {"leading space lost", box_of(" a", 100), {"a"}},
        {"two spaces kept on a shared line", box_of("a  b", 100), {"a  b"}},
        {"trailing space kept when it fits", box_of("a ", 100), {"a "}},
        {"trailing space that doesn't fit ends with an empty line",
         box_of("aaa ", 16.7),
         {"aaa", ""}},
        {"carriage return is no separator", box_of("a\rb", 100), {"a\rb"}},
        {"reversed x corners wrap at the size", box_of("aaa bbb", -100, 10), {"aaa", "bbb"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_box_line_texts(c.box), c.lines) << c.what;
}

// Ordered comparisons with NaN are false, so a limit left at NaN would never break and "aaa bbb"
// would stay whole. Two lines show that the limit falls to the size of 10, below the 36.14 the
// words need together.
TEST(TextBoxLayout, NotANumberWidthWrapsAtTheSize) {
    AddedText box = box_of("aaa bbb", 0, 10);
    box.rect[2] = std::nan("");
    EXPECT_EQ(text_box_line_texts(box), (Lines{"aaa", "bbb"}));
}

// The running width gives the lines that measuring every candidate whole gives.
TEST(TextBoxLayout, RunningWidthBreaksAsWholeCandidates) {
    // The é and the euro sign take several bytes in UTF-8 but one in WinAnsi, so widths must not
    // be summed over raw bytes. Double spaces make empty words in mid-line, and the trailing space
    // makes the last word empty.
    const std::string text =
        "The quick brown fox jumps over the lazy dog while café owners count €5 tips, "
        "and  double  spaces, trailing spaces ";
    for (const StandardFamily family :
         {StandardFamily::Helvetica, StandardFamily::Times, StandardFamily::Courier}) {
        for (double width = 10; width < 400; width += 7.3) {
            const AddedText box = box_of(text, width, 11, family);
            Lines expected;
            std::string line;
            std::size_t start = 0;
            while (true) {
                const std::size_t end = text.find(' ', start);
                const std::string word =
                    text.substr(start, end == std::string::npos ? end : end - start);
                // An empty line takes the next word without a space, which is how leading spaces
                // vanish: " a" splits into "" and "a", and the second replaces the first. An extra
                // space right after a break goes the same way.
                if (line.empty()) {
                    line = word;
                } else if (standard_text_width(box, line + " " + word) > std::max(width, 11.0)) {
                    expected.push_back(line);
                    line = word;
                } else {
                    line += " " + word;
                }
                // Leaving before the step matters: npos + 1 wraps to 0, and the search would start
                // over from the beginning without end.
                if (end == std::string::npos) break;
                start = end + 1;
            }
            expected.push_back(line);
            EXPECT_EQ(text_box_line_texts(box), expected) << width;
        }
    }
}

TEST(TextBoxLayout, ParagraphDirectionFollowsItsFirstStrongCharacter) {
    const auto lines = layout_text_box_lines(
        box_of("\u05e9\u05dc\u05d5\u05dd abc\nabc \u0645\u0631\u062d\u0628\u0627\nplain", 300));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].right_to_left);
    EXPECT_FALSE(lines[1].right_to_left);
    EXPECT_FALSE(lines[2].right_to_left);
    // Shaped measuring: the Arabic word is measured by its glyphs, not as "?".
    const AddedText narrow = box_of("abc \u0645\u0631\u062d\u0628\u0627", 1);
    // If shaping failed, text_box_text_width would return the standard width, with each of the
    // five letters as "?": 5 * 556 * 10 / 1000 = 27.8. A different width shows that the Arabic
    // face was used.
    const double shaped = text_box_text_width(narrow, "\u0645\u0631\u062d\u0628\u0627", false);
    EXPECT_NE(shaped, standard_text_width(narrow, "?????"));
    EXPECT_GT(shaped, 0);
}

TEST(TextBoxLayout, BoundsWidestParagraphAndNewRect) {
    AddedText box = box_of("a\nb\nc", 200);
    box.rect = {10, 100, 200, 50};
    // Three lines of 1.2 * 10 reach 36 points down from the top, 100 - 36 = 64. The rect's own
    // bottom of 50 plays no part.
    EXPECT_EQ(text_box_bounds(box), (std::array<double, 4>{10, 64, 200, 100}));
    box.text = "";
    EXPECT_EQ(text_box_bounds(box)[1], 88);  // one line at least

    EXPECT_EQ(widest_paragraph_width(box_of("", 100)), 0);
    EXPECT_EQ(widest_paragraph_width(box_of("\n\n", 100)), 0);
    // A box 1 point wide would split "bbbbbb aa", but the unwrapped width counts it whole with its
    // space: (8 * 556 + 278) * 10 / 1000 = 47.26, against 16.68 for "aaa".
    const AddedText two = box_of("aaa\nbbbbbb aa", 1);
    EXPECT_DOUBLE_EQ(widest_paragraph_width(two), standard_text_width(two, "bbbbbb aa"));

    const AddedContent moved = added_content_with_rect(AddedContent(two), {1, 2, 3, 4});
    const auto& text = std::get<AddedText>(moved);
    EXPECT_EQ(text.rect, (std::array<double, 4>{1, 2, 3, 4}));
    EXPECT_EQ(text.text, two.text);
    AddedImage image;
    image.crop = {0.1, 0, 0, 0};
    const AddedContent moved_image = added_content_with_rect(AddedContent(image), {5, 6, 7, 8});
    EXPECT_EQ(std::get<AddedImage>(moved_image).rect, (std::array<double, 4>{5, 6, 7, 8}));
    EXPECT_EQ(std::get<AddedImage>(moved_image).crop, image.crop);
}

TEST(TextBoxLayout, FirstUndrawableCharacter) {
    // The third row has two undrawable characters and expects the one that comes first in the
    // text. U+200E is reported here although shaping drops it. U+05FF lies past U+05F4, where
    // is_hebrew_char ends, so the Hebrew face isn't asked for it.
    const std::pair<const char*, std::optional<char32_t>> cases[] = {
        {"caf\u00e9 \u20ac5\tok\nnext", std::nullopt},
        {"a\u2192b", U'\u2192'},
        {"\u0e01 and \u2192", U'\u0e01'},  // no Thai face in this build
        {"a\u200eb", U'\u200e'},
        {"\u05e9\u05dc\u05d5\u05dd 12", std::nullopt},
        {"\u4e2d", U'\u4e2d'},
        {"\u05ff", U'\u05ff'},  // past the Hebrew block: no WinAnsi code either
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(first_undrawable_text_char(box_of(text, 100)), expected) << text;
    }
}

TEST(TextBoxShaping, RunsInVisualOrder) {
    const AddedText box = box_of("", 100);
    auto latin = shape_text_box_text(box, "Hello there", false);
    ASSERT_TRUE(latin);
    ASSERT_EQ(latin->runs.size(), 1u);
    EXPECT_EQ(std::get<PlainRun>(latin->runs[0]).text, "Hello there");
    EXPECT_DOUBLE_EQ(latin->width, standard_text_width(box, "Hello there"));

    // Latin letters in a right-to-left paragraph are at level 2: not reversed.
    auto embedded = shape_text_box_text(box, "abc", true);
    ASSERT_TRUE(embedded);
    ASSERT_EQ(embedded->runs.size(), 1u);
    EXPECT_EQ(std::get<PlainRun>(embedded->runs[0]).text, "abc");

    // Hebrew words with the space between them stay one piece.
    auto hebrew =
        shape_text_box_text(box, "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", true);
    ASSERT_TRUE(hebrew);
    // The space joins the Hebrew piece because, in a right-to-left run, a character that is
    // neither letter nor digit stays with the Hebrew before it if that face has its glyph.
    ASSERT_EQ(hebrew->runs.size(), 1u);
    const auto& clusters = std::get<ShapedRun>(hebrew->runs[0]).clusters;
    EXPECT_EQ(clusters.back().text, "\u05e9");  // the first letter ends up rightmost
    EXPECT_EQ(clusters.front().text, "\u05dd");

    // Digits between two Hebrew words form a plain piece of their own.
    auto digits =
        shape_text_box_text(box, "\u05e9\u05dc\u05d5\u05dd 123 \u05e2\u05d5\u05dc\u05dd", true);
    ASSERT_TRUE(digits);
    std::vector<std::string> plain;
    // This also shows that neither space is plain. The one after the first word joins its Hebrew
    // piece; the one after the digits opens a new run with no piece before it, so it depends on
    // the Arabic face having a space glyph.
    for (const TextBoxRun& run : digits->runs) {
        if (const auto* p = std::get_if<PlainRun>(&run)) plain.push_back(p->text);
    }
    EXPECT_EQ(plain, std::vector<std::string>{"123"});

    // A plain piece of a right-to-left run is reversed and its brackets swapped.
    auto brackets = shape_text_box_text(box, "\u05d0(]\u05d1", true);
    ASSERT_TRUE(brackets);
    // Three runs come out only while neither the Hebrew nor the Arabic face has glyphs for these
    // brackets. The plain piece "(]" reversed is "](", and with each bracket mirrored "[)".
    ASSERT_EQ(brackets->runs.size(), 3u);
    EXPECT_EQ(std::get<PlainRun>(brackets->runs[1]).text, "[)");

    // Direction marks and isolates are neither drawn nor measured.
    auto marks = shape_text_box_text(box, "a\u200eb\u2067c\u2069", false);
    ASSERT_TRUE(marks);
    // The isolate can split the text over several runs, so they are joined before comparing;
    // std::get throws if one of them was shaped.
    std::string shown;
    for (const TextBoxRun& run : marks->runs) shown += std::get<PlainRun>(run).text;
    EXPECT_EQ(shown, "abc");
    EXPECT_DOUBLE_EQ(marks->width, standard_text_width(box, "abc"));

    auto empty = shape_text_box_text(box, "", true);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->runs.empty());
    EXPECT_EQ(empty->width, 0);
}

TEST(TextBoxShaping, ShapedWidthIsTheSumOfAdvances) {
    // Size 20 exposes a width left in em, and the text mixes shaped letters with a plain digit so
    // that both ways of measuring enter the sum.
    const AddedText box = box_of("", 100, 20);
    auto arabic = shape_text_box_text(box, "\u0645\u0631\u062d\u0628\u0627 1", true);
    ASSERT_TRUE(arabic);
    double width = 0;
    for (const TextBoxRun& run : arabic->runs) {
        if (const auto* plain = std::get_if<PlainRun>(&run)) {
            width += standard_text_width(box, plain->text);
        } else {
            for (const auto& cluster : std::get<ShapedRun>(run).clusters)
                width += cluster.advance * 20;
        }
    }
    EXPECT_DOUBLE_EQ(arabic->width, width);
    EXPECT_DOUBLE_EQ(text_box_text_width(box, "\u0645\u0631\u062d\u0628\u0627 1", true), width);
}

TEST(TextBoxShaping, ThaiFailsAndMeasuresAsQuestionMarks) {
    const AddedText box = box_of("", 100);
    // This holds only in a build without a Thai face; with one, shaping could succeed and give the
    // glyphs' own widths.
    auto thai = shape_text_box_text(box, "\u0e01\u0e02", false);
    ASSERT_FALSE(thai);
    EXPECT_EQ(thai.error().message(),
              "Thai text needs a Thai font in this build; rebuild with DUNMARL_FONTS_DIR pointing "
              "to dunmarl-fonts with a Thai face");
    EXPECT_DOUBLE_EQ(text_box_text_width(box, "\u0e01\u0e02", false),
                     standard_text_width(box, "??"));
    // A Thai paragraph falls back to the word layout, measured as "?".
    EXPECT_EQ(text_box_line_texts(box_of("\u0e01\u0e01 \u0e02", 15)),
              (Lines{"\u0e01\u0e01", "\u0e02"}));
}

TEST(TextBoxShaping, Messages) {
    using fonts::ScriptFont;
    using fonts::ScriptFontError;
    const std::tuple<ScriptFont, ScriptFontError, const char*> cases[] = {
        {ScriptFont::Arabic, ScriptFontError::NoFont,
         "Arabic text needs Tessolan's Arabic font, which this build doesn't include (to build it "
         "in, set DUNMARL_FONTS_DIR to a dunmarl-fonts checkout that has an Arab face)"},
        {ScriptFont::Arabic, ScriptFontError::MissingGlyph, "the Arabic font can't show \"x\""},
        {ScriptFont::Arabic, ScriptFontError::TooComplex,
         "the Arabic font's glyphs for \"x\" are too complex"},
        {ScriptFont::Hebrew, ScriptFontError::NoFont,
         "Hebrew text needs Tessolan's Hebrew font, which this build doesn't include (to build it "
         "in, set DUNMARL_FONTS_DIR to a dunmarl-fonts checkout that has a Hebr face)"},
        {ScriptFont::Hebrew, ScriptFontError::MissingGlyph, "the Hebrew font can't show \"x\""},
        {ScriptFont::Hebrew, ScriptFontError::TooComplex,
         "the Hebrew font's glyphs for \"x\" are too complex"},
        {ScriptFont::Thai, ScriptFontError::MissingGlyph, "the Thai font can't show \"x\""},
        {ScriptFont::Thai, ScriptFontError::TooComplex,
         "the Thai glyphs are too complex; use a shorter text box"},
    };
    for (const auto& [script, kind, message] : cases) {
        EXPECT_EQ(script_font_error(script, kind, "x").message(), message);
    }
}

TEST(TextBoxShaping, FontNamesOfTheBox) {
    AddedText box;
    box.family = StandardFamily::Times;
    box.bold = box.italic = true;
    EXPECT_EQ(text_box_font_resource(box), "TSFTimesBoldItalic");
    // The font is computed from family, italic and bold, so this also pins the order of the
    // StandardFont values.
    EXPECT_EQ(text_box_font(box), fonts::StandardFont::TimesBoldItalic);
    box.family = StandardFamily::Courier;
    box.bold = false;
    EXPECT_EQ(text_box_font_resource(box), "TSFCourierOblique");
    // Courier is 600 thousandths wide everywhere.
    box.size = 10;
    EXPECT_DOUBLE_EQ(standard_text_width(box, "abc"), 18);
}

}  // namespace
}  // namespace ts::edit
