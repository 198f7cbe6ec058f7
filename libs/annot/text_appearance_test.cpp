/*
 * Feeds annotation dictionaries written as PDF source through the appearance builder and compares
 * the operators, boxes and matrices that come out. Full strings pin down operator order and number
 * formatting; partial matches cover cases where one detail matters. The frame tests look at the
 * stream's dictionary instead of its content. Stamps and pictures are exercised here next to text
 * boxes and icons, and the quarter-turn reader is also called directly.
 */
#include "annot/text_appearance.hpp"

#include <gtest/gtest.h>

#include "annot/appearance.hpp"
#include "annot/testing/appearance_checks.hpp"

namespace ts::annot {
namespace {

using testing::appearance_content;
using testing::parsed_dict;

// An empty content means that no appearance may be built for the dictionary, which differs from an
// appearance with empty content.
struct TextContentCase {
    const char* what;
    std::string dict;
    std::optional<std::string> content;
};

// Cases whose content is known in full.
TEST(TextAppearance, ExactContent) {
    // The numbers follow from the layout rules. Border 3 gives padding 5, so the first baseline is
    // 50 - 5 - 10.8 = 34.2; lines are 1.2 sizes apart, so 37.2 is followed by 22.8. In the callout
    // the arrow's arms are 7.5 long, 30 degrees either side of the line, and the frame follows the
    // line. Outline points are fractions of the rectangle: 0.9 of 100 is 90, while the /X and the
    // bare 7 leave no trace. The form picture scales by 100 / 50 = 2 and 50 / 10 = 5.
    const TextContentCase cases[] = {
        {"text box without border or fill: padding 2",
         "<< /Subtype /FreeText /Rect [0 0 100 50] /BS << /W 0 >> /Contents (Hi) >>",
         "0 0 100 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 37.2 Tm (Hi) Tj\nET\n"},
        {"border 3: padding 5, frame inset 1.5",
         "<< /Subtype /FreeText /Rect [0 0 100 50] /Border [0 0 3] /Contents (Hi) >>",
         "0 0 0 RG\n3 w\n1.5 1.5 97 47 re S\n[] 0 d\n0 0 100 50 re W n\nBT\n/Helv 12 Tf\n"
         "0 0 0 rg\n1 0 0 1 5 34.2 Tm (Hi) Tj\nET\n"},
        {"a second paragraph starts a new line",
         "<< /Subtype /FreeText /Rect [0 0 100 50] /Contents (a\\nb) >>",
         "0 0 100 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 37.2 Tm (a) Tj\n"
         "1 0 0 1 2 22.8 Tm (b) Tj\nET\n"},
        {"/Q 1.0 centres", "<< /Subtype /FreeText /Rect [0 0 100 50] /Q 1.0 /Contents (Hi) >>",
         "0 0 100 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 44.336 37.2 Tm (Hi) Tj\nET\n"},
        {"/Q 1.5 is left", "<< /Subtype /FreeText /Rect [0 0 100 50] /Q 1.5 /Contents (Hi) >>",
         "0 0 100 50 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 37.2 Tm (Hi) Tj\nET\n"},
        {"lines whose baseline is more than a size below the box are dropped",
         "<< /Subtype /FreeText /Rect [0 0 100 20] /Contents (a\\nb\\nc) >>",
         "0 0 100 20 re W n\nBT\n/Helv 12 Tf\n0 0 0 rg\n1 0 0 1 2 7.2 Tm (a) Tj\n"
         "1 0 0 1 2 -7.2 Tm (b) Tj\nET\n"},
        {"callout without /RD", "<< /Subtype /FreeText /Rect [0 0 100 100] /CL [10 10 50 50] >>",
         std::nullopt},
        {"callout /LE as an array",
         "<< /Subtype /FreeText /Rect [0 0 100 100] /CL [10 10 50 50] /RD [0 0 0 0] "
         "/LE [/OpenArrow] >>",
         std::nullopt},
        {"callout frame smaller than 1",
         "<< /Subtype /FreeText /Rect [0 0 100 100] /CL [10 10 50 50] /RD [0 0 99.5 0] >>",
         std::nullopt},
        {"callout with an arrow",
         "<< /Subtype /FreeText /Rect [0 0 100 100] /CL [10 10 50 50] /RD [0 0 0 0] "
         "/LE /OpenArrow >>",
         "0 0 0 RG\n1 1 1 rg\n0.5 w 1 J 1 j\n10 10 m\n50 50 l\nS\n"
         "11.941 17.244 m 10 10 l 17.244 11.941 l S\n0 0 100 100 re W n\nBT\n/Helv 12 Tf\n"
         "0 0 0 rg\n1 0 0 1 2 87.2 Tm () Tj\nET\n"},
        {"graph attachment in red",
         "<< /Subtype /FileAttachment /Rect [0 0 5 5] /Name /Graph /C [1 0 0] >>",
         "1 0 0 rg\n1 0 0 RG\n1.2 w 1 j 1 J\n3 3 m 3 17 l 3 3 m 17 3 l S\n"
         "5 3 3 6 re 9 3 3 10 re 13 3 3 13 re f\n"},
        {"check mark", "<< /Subtype /Stamp /Rect [0 0 10 10] /Name /TSCheck >>",
         "0 0 0 RG\n1.2 w 1 J 1 j\n1.5 5 m 4 2 l 8.8 8.5 l S\n"},
        {"outline stamp",
         "<< /Subtype /Stamp /Rect [0 0 100 100] /TSOutline [[0.1 0.1 /X 0.9 0.1 0.5 0.9] "
         "[0.5 0.5] 7] >>",
         "0 0 0 rg\n10 10 m\n90 10 l\n50 90 l\nh\n50 50 m\nf*\n"},
        {"image picture",
         "<< /Subtype /Stamp /Rect [0 0 100 50] /TSPicture 9 0 R /TSPictureImage true >>",
         "q 100 0 0 50 0 0 cm /Pic Do Q\n"},
        {"form picture",
         "<< /Subtype /Stamp /Rect [0 0 100 50] /TSPicture 9 0 R /TSPictureSize [50 10] >>",
         "q 2 0 0 5 0 0 cm /Pic Do Q\n"},
        {"form picture without size",
         "<< /Subtype /Stamp /Rect [0 0 100 50] /TSPicture 9 0 R /TSPictureSize [0 10] >>",
         std::nullopt},
        {"standard name without TSStamp",
         "<< /Subtype /Stamp /Rect [0 0 100 30] /Name /Approved >>", std::nullopt},
        {"TSStamp with a name outside the table",
         "<< /Subtype /Stamp /Rect [0 0 100 30] /Name /Other /TSStamp true >>", std::nullopt},
        {"turned stamp too flat",
         "<< /Subtype /Stamp /Rect [0 0 200 0.5] /Name /Approved /TSStamp true /TSStampRotate 90 "
         ">>",
         std::nullopt},
    };
    // Comparing optionals covers both outcomes: a refused dictionary must yield nothing, and a
    // drawn one must match to the last byte.
    for (const TextContentCase& c : cases)
        EXPECT_EQ(appearance_content(c.dict), c.content) << c.what;
}

// Cases checked by the part of the content they are about.
TEST(TextAppearance, ContentParts) {
    // Each part is long enough to fix the order of neighbouring operators, such as the font before
    // the colour. The /TiRo case also shows that the font name in /DA is not used: the text is
    // still set in /Helv.
    const struct {
        const char* what;
        const char* dict;
        const char* part;
    } cases[] = {
        {"size 0 is ignored", "<< /Subtype /FreeText /Rect [0 0 100 50] /DA (/Helv 0 Tf 1 0 0 rg) >>",
         "/Helv 12 Tf\n1 0 0 rg\n"},
        {"size capped at 400", "<< /Subtype /FreeText /Rect [0 0 100 50] /DA (/TiRo 500 Tf) >>",
         "/Helv 400 Tf\n"},
        {"gray clamped", "<< /Subtype /FreeText /Rect [0 0 100 50] /DA (1.5 g) >>", "1 1 1 rg\n"},
        {"key icon is the note page", "<< /Subtype /Text /Rect [0 0 5 5] /Name /Key >>",
         "3 19 m 13 19 l 17 15 l"},
        {"comment icon is the balloon", "<< /Subtype /Text /Rect [0 0 5 5] /Name /Comment >>",
         "3 18.5 m 17 18.5 l"},
        {"note without colour is yellow", "<< /Subtype /Text /Rect [0 0 5 5] >>",
         "1 0.82 0 rg\n0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n3 19 m"},
        {"approved stamp", "<< /Subtype /Stamp /Rect [0 0 100 30] /Name /Approved /TSStamp true >>",
         "0.13 0.55 0.13 RG\n2.1 w\n"},
        {"sign here: white text centred right of the point",
         "<< /Subtype /Stamp /Rect [0 0 150 30] /Name /TSSignHere /TSStamp true >>",
         "BT\n1 1 1 rg\n/HelvB 15.6 Tf\n1 0 0 1 31.593 9.384 Tm (SIGN HERE) Tj\nET\n"},
    };
    for (const auto& c : cases) {
        const auto content = appearance_content(c.dict);
        // The assertion ends the test here, because the next line dereferences the content.
        ASSERT_TRUE(content) << c.what;
        EXPECT_NE(content->find(c.part), std::string::npos) << c.what << "\n" << *content;
    }
}

// No matrix means that the stream must have no /Matrix entry at all, not an identity matrix.
struct FrameCase {
    const char* what;
    const char* dict;
    std::vector<double> bbox;
    std::optional<std::vector<double>> matrix;
};

// Expects a non-null array object holding only numbers; elements are dereferenced unchecked.
std::vector<double> reals(const cos::Object* array) {
    std::vector<double> out;
    for (const cos::Object& v : *array->as_array()) out.push_back(*v.as_number());
    return out;
}

TEST(TextAppearance, TurnedFrames) {
    // A quarter turn swaps the box's sides: 100 by 30 becomes 30 by 100. The matrix's last two
    // numbers are where the box's origin lands, (110, 20) for the text box at 90 and (0, 60) for
    // the stamps at 270. Under 180 the sides stay, and for the picture the origin should land on
    // the rectangle's upper right corner.
    const FrameCase cases[] = {
        {"text box turned 90", "<< /Subtype /FreeText /Rect [10 20 110 50] /TSTextRotate 90 >>",
         {0, 0, 30, 100}, std::vector<double>{0, 1, -1, 0, 110, 20}},
        {"callouts are not turned",
         "<< /Subtype /FreeText /Rect [10 20 110 50] /TSTextRotate 90 /CL [0 0 5 5] /RD [0 0 0 0] >>",
         {10, 20, 110, 50}, std::nullopt},
        {"stamp turned 270",
         "<< /Subtype /Stamp /Rect [0 0 200 60] /Name /Approved /TSStamp true /TSStampRotate 270 >>",
         {0, 0, 60, 200}, std::vector<double>{0, -1, 1, 0, 0, 60}},
        {"stamp turned -90.0 is 270",
         "<< /Subtype /Stamp /Rect [0 0 200 60] /Name /Draft /TSStamp true /TSStampRotate -90.0 >>",
         {0, 0, 60, 200}, std::vector<double>{0, -1, 1, 0, 0, 60}},
        {"stamp turned 45 is not turned",
         "<< /Subtype /Stamp /Rect [0 0 200 60] /Name /Draft /TSStamp true /TSStampRotate 45 >>",
         {0, 0, 200, 60}, std::nullopt},
        {"image turned 180",
         "<< /Subtype /Stamp /Rect [0 0 100 50] /TSPicture 9 0 R /TSPictureImage true "
         "/TSPictureRotate 180 >>",
         {0, 0, 100, 50}, std::vector<double>{-1, 0, 0, -1, 0, 0}},
        {"note box", "<< /Subtype /Text /Rect [300 300 320 330] >>", {0, 0, 20, 20}, std::nullopt},
    };
    for (const FrameCase& c : cases) {
        const auto stream = build_appearance(parsed_dict(c.dict));
        // Stops before the stream is dereferenced; the following checks are expectations, so a
        // wrong box does not hide a wrong matrix.
        ASSERT_TRUE(stream) << c.what;
        EXPECT_EQ(reals(cos::dict_get(stream->dict, "BBox")), c.bbox) << c.what;
        const cos::Object* matrix = cos::dict_get(stream->dict, "Matrix");
        // An absent entry becomes an empty optional, so an unwanted /Matrix fails as well as a
        // missing one.
        EXPECT_EQ(matrix ? std::optional(reals(matrix)) : std::nullopt, c.matrix) << c.what;
    }
}

// Covers what happens to a stamp's label and by-line when the rectangle is too small for them.
TEST(TextAppearance, StampLabels) {
    // Too narrow for any label: the frame alone, never a negative size.
    const auto narrow = appearance_content(
        "<< /Subtype /Stamp /Rect [0 0 10 30] /Name /Approved /TSStamp true >>");
    ASSERT_TRUE(narrow);
    // BT opens a text object, so its absence shows that no text was written.
    EXPECT_EQ(narrow->find("BT"), std::string::npos);
    // A label too wide is scaled down; so is a long by-line, by its own width.
    const auto scaled = appearance_content(
        "<< /Subtype /Stamp /Rect [0 0 80 40] /Name /NotForPublicRelease /TSStamp true "
        "/TSByLine (By a very long name indeed, far wider than the stamp) >>");
    ASSERT_TRUE(scaled);
    // These two searches fail if the label or the by-line is still set at size 20 or 8.8. They
    // check that the sizes changed, not what they became.
    EXPECT_EQ(scaled->find("/HelvB 20 Tf"), std::string::npos);
    EXPECT_EQ(scaled->find("/Helv 8.8 Tf"), std::string::npos);
    // Only the opening words are looked for, enough to show that the by-line was drawn and not
    // dropped.
    EXPECT_NE(scaled->find("(By a very long name"), std::string::npos);
}

TEST(ReadQuarterTurn, ReducedAndRoundedDown) {
    // Whole turns are removed first: 450.0 is integral and leaves 90. A fraction, a string and a
    // reference all count as no turn.
    const std::pair<const char*, int> cases[] = {
        {"45", 0}, {"100", 90}, {"-90", 270}, {"450.0", 90}, {"90.5", 0}, {"(90)", 0}, {"4 0 R", 0}};
    for (const auto& [value, turn] : cases) {
        // The key is a parameter, so any name will do; the value is pasted in as PDF source to
        // keep its type.
        EXPECT_EQ(read_quarter_turn(parsed_dict(std::string("<< /T ") + value + " >>"), "T"), turn)
            << value;
    }
}

}  // namespace
}  // namespace ts::annot
