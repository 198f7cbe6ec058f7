/*
 * Checks read_comment_style against annotations written as PDF source and against ones produced by
 * the editing functions. The table tests go through style_of, which opens a fresh document for
 * each annotation, and compare single fields. The last two tests keep their own document, one to
 * probe addresses that lead to no style, the other to add and restyle comments before reading them
 * back.
 */
#include "annot/comment_style.hpp"

#include <gtest/gtest.h>

#include "annot/add_comments.hpp"
#include "annot/comment_properties.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The annotation becomes object 4 and the strings in more follow from object 5, so "5 0 R" in a
// case means the first extra object. Throws when there is no style, because a gtest ASSERT cannot
// be used in a function that returns a value.
CommentStyle style_of(const std::string& annot, std::vector<std::string> more = {}) {
    more.insert(more.begin(), annot);
    const cos::Document document = open_document(document_text({"[4 0 R]"}, more));
    auto style = read_comment_style(document, 0, 0);
    if (!style) throw std::runtime_error("no style");
    return *style;
}

TEST(ReadCommentStyle, ColoursFillsAndOpacity) {
    // The fills cover CMYK black, a single grey value, out-of-range numbers that are clamped, and
    // 1e8, which rejects the fill entirely. The text box shows /C moving from colour to fill, with
    // black as its text colour.
    const struct {
        const char* annot;
        std::optional<Rgb> colour;
        std::optional<Rgb> fill;
        double opacity;
    } cases[] = {
        {"<< /Subtype /Square /C [1 0 0] /IC [0 0 0 1] >>", Rgb{1, 0, 0}, Rgb{0, 0, 0}, 1},
        {"<< /Subtype /Square /IC [0.5] /CA 1.7 >>", std::nullopt, Rgb{0.5, 0.5, 0.5}, 1.7},
        {"<< /Subtype /Square /IC [2 -1 0.5] /CA 5 0 R >>", std::nullopt, Rgb{1, 0, 0.5}, 1},
        {"<< /Subtype /Square /IC [1e8 0 0] /C 5 0 R >>", Rgb{1, 0, 0}, std::nullopt, 1},
        {"<< /Subtype /FreeText /C [0 1 0] >>", Rgb{0, 0, 0}, Rgb{0, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        // Object 5 is the array [1 0 0] each time. Reached through /C it reads as red; reached
        // through /CA it is not a number, so the opacity falls back to 1.
        const CommentStyle style = style_of(c.annot, {"[1 0 0]"});
        EXPECT_EQ(style.colour, c.colour) << c.annot;
        EXPECT_EQ(style.fill, c.fill) << c.annot;
        EXPECT_EQ(style.opacity, c.opacity) << c.annot;
    }
}

TEST(ReadCommentStyle, WidthsIconsAndEndings) {
    using LE = std::vector<LineEnding>;
    // The third number of /Border is the width, hence 3. Star and Help are expected as the
    // NoteIcon values 1 and 2. An /LE holding one name is malformed for a line and yields no
    // endings, yet the width of 4 beside it is still read.
    const struct {
        const char* annot;
        std::optional<double> width;
        std::uint8_t icon;
        std::optional<LE> endings;
    } cases[] = {
        {"<< /Subtype /FreeText >>", 0, kNoNoteIcon, std::nullopt},
        {"<< /Subtype /FreeText /Border [0 0 3] /CL [0 0 1 1 2 2] >>", 3, kNoNoteIcon,
         LE{LineEnding::None}},
        {"<< /Subtype /Text /Name /Star >>", std::nullopt, 1, std::nullopt},
        {"<< /Subtype /Text /Name /Help >>", std::nullopt, 2, std::nullopt},
        {"<< /Subtype /Line >>", 1, kNoNoteIcon, LE{LineEnding::None, LineEnding::None}},
        {"<< /Subtype /Line /LE [/OpenArrow] /BS << /W 4 >> >>", 4, kNoNoteIcon, std::nullopt},
        {"<< /Subtype /PolyLine /LE [/Circle /Slash] >>", 1, kNoNoteIcon,
         LE{LineEnding::Circle, LineEnding::Slash}},
        {"<< /Subtype /Popup >>", std::nullopt, kNoNoteIcon, std::nullopt},
    };
    for (const auto& c : cases) {
        const CommentStyle style = style_of(c.annot);
        EXPECT_EQ(style.width, c.width) << c.annot;
        EXPECT_EQ(style.note_icon, c.icon) << c.annot;
        EXPECT_EQ(style.line_endings, c.endings) << c.annot;
    }
    // With no default appearance given, the font size is expected to be 12.
    const CommentStyle text_box = style_of("<< /Subtype /FreeText >>");
    EXPECT_EQ(text_box.font_size, 12);
    EXPECT_TRUE(text_box.takes_fill);
}

TEST(ReadCommentStyle, NoneWithoutADictionaryWithASubtype) {
    // Index 0 has a number as its /Subtype, index 2 is an empty dictionary and index 3 is the
    // number 9. Only index 1 is a usable comment; index 4 lies past the end of the list, and page
    // 1 does not exist.
    const cos::Document document = open_document(
        document_text({"[4 0 R 5 0 R << >> 9]"}, {"<< /Subtype 3 >>", "<< /Subtype /Square >>"}));
    EXPECT_FALSE(read_comment_style(document, 0, 0));
    EXPECT_TRUE(read_comment_style(document, 0, 1));
    EXPECT_FALSE(read_comment_style(document, 0, 2));
    EXPECT_FALSE(read_comment_style(document, 0, 3));
    EXPECT_FALSE(read_comment_style(document, 0, 4));
    EXPECT_FALSE(read_comment_style(document, 1, 0));
}

TEST(ReadCommentStyle, ReadsBackWhatTheEditsWrote) {
    // The page starts empty, so the text box gets index 0 and the line index 1.
    cos::Document document = open_document(document_text({"[]"}));
    NewComment box;
    box.colour = {0, 0, 1};
    box.fill = Rgb{1, 1, 0};
    box.opacity = 0.5;
    box.author = "Ann";
    box.kind = kinds::TextBox{14, {10, 10}, {110, 60}};
    ASSERT_TRUE(add_comments(document, box, {"n", "D:1"}));
    NewComment line;
    line.width = 3;
    line.kind = kinds::Line{LineEnding::None, LineEnding::OpenArrow, {10, 100}, {90, 100}};
    ASSERT_TRUE(add_comments(document, line, {"n", "D:1"}));
    // Restyles the line only. Its date moves to D:2 while the text box must keep D:1, which the
    // checks on modified confirm.
    ASSERT_TRUE(set_comment_properties(document, 0, 1, {.colour = Rgb{0, 1, 0}}, {"n", "D:2"}));

    const auto text = read_comment_style(document, 0, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->colour, (Rgb{0, 0, 1}));
    EXPECT_EQ(text->fill, (Rgb{1, 1, 0}));
    EXPECT_EQ(text->font_size, 14);
    EXPECT_EQ(text->opacity, 0.5);
    EXPECT_EQ(text->author, "Ann");
    EXPECT_EQ(text->modified, "D:1");
    EXPECT_TRUE(text->can_restyle);
    const auto arrow = read_comment_style(document, 0, 1);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->colour, (Rgb{0, 1, 0}));
    EXPECT_EQ(arrow->width, 3);
    // No subject is set on the line above; the writing side stores "Arrow" for it.
    EXPECT_EQ(arrow->subject, "Arrow");
    // This note lives in a separate document, where object 5 is the string (Hi).
    const CommentStyle note = style_of("<< /Subtype /Text /Contents 5 0 R /Subj (Q) >>", {"(Hi)"});
    EXPECT_EQ(note.text, "Hi") << "the text the properties edit, read through its reference";
    EXPECT_EQ(note.subject, "Q");
    EXPECT_EQ(arrow->line_endings, (std::vector{LineEnding::None, LineEnding::OpenArrow}));
    EXPECT_EQ(arrow->modified, "D:2");
}

}  // namespace
}  // namespace ts::annot
