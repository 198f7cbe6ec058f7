/*
 * Checks how Redact annotations are read, by building small documents with open_annotated and
 * comparing the resulting marks field by field. A table of single-annotation cases covers each key
 * with its defaults and fallbacks. Separate tests cover the order of marks over several pages, a
 * very long quadrilateral list, and the rectangle reader called directly. Each document is built
 * from the text of its objects, so most cases pass through the parser as well as the mark reader.
 */
#include "redact/redaction_marks.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "cos/page_tree.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::open_annotated;

// Used both as the expected size for "/Cour inf Tf" and as a bad rectangle entry; infinity equals
// itself, so a plain equality check works.
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row of the table: the objects to build and the mark they must give. The defaults from fill
// onwards are what a mark holds when its annotation has only geometry, so a row stops at the last
// field it changes. The fields are filled by position: a row that is only about alignment still
// has to spell out fill, font, size and colour, and a new field put in the middle would shift the
// existing rows.
struct MarkCase {
    const char* name;
    // Left empty in one row, which makes the loop build object 20 as a stream instead.
    std::string annotation;  // object 20, listed as the page's only annotation
    // Further objects the annotation refers to; the rows use number 21 for them.
    std::vector<ExtraObject> extra;
    std::vector<cos::Rect> rects;  // empty: no mark
    // None also stands for an /IC that was present but unusable, such as one with two numbers.
    std::optional<Rgb> fill = std::nullopt;
    MarkFont font = MarkFont::Helvetica;
    double size = 0;
    Rgb colour{1, 0, 0};
    std::uint8_t align = 1;
    bool repeat = false;
    std::string text = "";
};

// Wraps the entries in a Redact dictionary, so a row shows only the keys it is about. Rows that
// need another /Subtype write out the whole dictionary instead.
std::string redact(std::string_view entries) {
    return fmt::format("<< /Type /Annot /Subtype /Redact {} >>", entries);
}

// The rows run from geometry through subtype, fill, text appearance and alignment to repeat and
// overlay text. Where a key is malformed, the row expects either the default for that key or, for
// geometry, the fallback to /Rect or no mark.
TEST(ReadRedactionMarks, ReadsEachKeyAsTheTablesSay) {
    // Some rows worked through. Twelve quad numbers make one group of eight with four left over,
    // so only 0 0 10 10 results and /Rect is not used. In the row with a reference inside a
    // quadrilateral, object 21 is 10, which completes the points (0,0), (10,0), (0,10), (10,10).
    // The /IC array [21 0 R 0 0] keeps two direct numbers, and two select no colour space. In "0 0
    // 1 rg /Cour 9 Tf" the operator rg takes the three tokens before it and Tf the two before it.
    const std::vector<MarkCase> cases = {
        {"twelve quad numbers give one rectangle",
         redact("/QuadPoints [0 0 10 0 0 10 10 10 50 50 60 60] /Rect [1 1 2 2]"),
         {},
         {{0, 0, 10, 10}}},
        {"point order does not matter",
         redact("/QuadPoints [10 20 30 20 10 5 30 5]"),
         {},
         {{10, 5, 30, 20}}},
        {"two quadrilaterals give two rectangles",
         redact("/QuadPoints [0 0 1 0 0 1 1 1 5 5 6 5 5 6 6 6]"),
         {},
         {{0, 0, 1, 1}, {5, 5, 6, 6}}},
        {"quad points by reference",
         redact("/QuadPoints 21 0 R"),
         {{21, "[1 2 3 2 1 4 3 4]"}},
         {{1, 2, 3, 4}}},
        {"a numeric reference in a quadrilateral is followed, later groups keep their place",
         redact("/QuadPoints [0 0 21 0 R 0 0 10 10 10 100 100 110 100 100 110 110 110]"),
         {{21, "10"}},
         {{0, 0, 10, 10}, {100, 100, 110, 110}}},
        {"a group with an entry that is no number is skipped whole, the next stays",
         redact("/QuadPoints [0 0 (x) 0 0 10 10 10 100 100 110 100 100 110 110 110]"),
         {},
         {{100, 100, 110, 110}}},
        {"a reference to no number skips its group only",
         redact("/QuadPoints [0 0 21 0 R 0 0 10 10 10 100 100 110 100 100 110 110 110]"),
         {{21, "/Name"}},
         {{100, 100, 110, 110}}},
        {"an empty quad list falls back to the rectangle",
         redact("/QuadPoints [] /Rect [100 200 50 20]"),
         {},
         {{50, 20, 100, 200}}},
        {"too few quad numbers fall back to the rectangle",
         redact("/QuadPoints [1 2 3] /Rect [0 0 5 5]"),
         {},
         {{0, 0, 5, 5}}},
        {"an infinite-sized quadrilateral falls back to the rectangle",
         redact("/QuadPoints [0 0 1e400 0 0 1 1 1] /Rect [0 0 5 5]"),
         {},
         {{0, 0, 5, 5}}},
        {"three rectangle numbers are no mark", redact("/Rect [0 0 10]"), {}, {}},
        {"five rectangle numbers are no mark", redact("/Rect [0 0 10 10 10]"), {}, {}},
        {"no rectangle at all is no mark", redact(""), {}, {}},
        {"a rectangle entry by reference is followed",
         redact("/Rect [0 0 21 0 R 10]"),
         {{21, "10"}},
         {{0, 0, 10, 10}}},
        {"a rectangle by reference", redact("/Rect 21 0 R"), {{21, "[5 6 1 2]"}}, {{1, 2, 5, 6}}},
        {"a subtype by reference is no mark",
         "<< /Subtype 21 0 R /Rect [0 0 1 1] >>",
         {{21, "/Redact"}},
         {}},
        {"another subtype is no mark", "<< /Subtype /Square /Rect [0 0 1 1] >>", {}, {}},
        {"one fill number is grey",
         redact("/Rect [0 0 1 1] /IC [0.5]"),
         {},
         {{0, 0, 1, 1}},
         Rgb{0.5, 0.5, 0.5}},
        {"four fill numbers are CMYK",
         redact("/Rect [0 0 1 1] /IC [0 0 0 1]"),
         {},
         {{0, 0, 1, 1}},
         Rgb{0, 0, 0}},
        {"two fill numbers are none", redact("/Rect [0 0 1 1] /IC [1 0]"), {}, {{0, 0, 1, 1}}},
        {"fill is not clamped",
         redact("/Rect [0 0 1 1] /IC [2 0 0]"),
         {},
         {{0, 0, 1, 1}},
         Rgb{2, 0, 0}},
        {"fill entries by reference are not followed",
         redact("/Rect [0 0 1 1] /IC [21 0 R 0 0]"),
         {{21, "1"}},
         {{0, 0, 1, 1}}},
        {"colour then Courier",
         redact("/Rect [0 0 1 1] /DA (0 0 1 rg /Cour 9 Tf)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Courier,
         9,
         {0, 0, 1}},
        {"grey after the font",
         redact("/Rect [0 0 1 1] /DA (/Helv 0 Tf 0 g)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {0, 0, 0}},
        {"leading slashes are dropped",
         redact("/Rect [0 0 1 1] /DA (//TiRo 10 Tf)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Times,
         10},
        {"a bold face is Helvetica",
         redact("/Rect [0 0 1 1] /DA (/Times-Bold 10 Tf)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         10},
        {"a negative size is automatic",
         redact("/Rect [0 0 1 1] /DA (/Helv -4 Tf)"),
         {},
         {{0, 0, 1, 1}}},
        {"an infinite size stays",
         redact("/Rect [0 0 1 1] /DA (/Cour inf Tf)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Courier,
         kInf},
        {"a size that is not a number is automatic",
         redact("/Rect [0 0 1 1] /DA (/Cour nan Tf)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Courier,
         0},
        {"CMYK text colour is ignored",
         redact("/Rect [0 0 1 1] /DA (1 0 0 0 k)"),
         {},
         {{0, 0, 1, 1}}},
        {"the later colour wins",
         redact("/Rect [0 0 1 1] /DA (0.2 g 0 0 1 rg)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {0, 0, 1}},
        {"an unreadable grey keeps the colour",
         redact("/Rect [0 0 1 1] /DA (x g)"),
         {},
         {{0, 0, 1, 1}}},
        {"tokens split at tabs and line ends",
         redact("/Rect [0 0 1 1] /DA (/Cour\t12\nTf\r0.5 g)"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Courier,
         12,
         {0.5, 0.5, 0.5}},
        {"appearance by reference",
         redact("/Rect [0 0 1 1] /DA 21 0 R"),
         {{21, "(/Cour 7 Tf)"}},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Courier,
         7},
        {"a whole real alignment",
         redact("/Rect [0 0 1 1] /Q 2.0"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         2},
        {"a fractional alignment is centred", redact("/Rect [0 0 1 1] /Q 1.5"), {}, {{0, 0, 1, 1}}},
        {"a negative alignment is left",
         redact("/Rect [0 0 1 1] /Q -3"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         0},
        {"a large alignment is right",
         redact("/Rect [0 0 1 1] /Q 7"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         2},
        {"a name alignment is centred", redact("/Rect [0 0 1 1] /Q /Right"), {}, {{0, 0, 1, 1}}},
        {"repeat true",
         redact("/Rect [0 0 1 1] /Repeat true"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         1,
         true},
        {"repeat 1 is false", redact("/Rect [0 0 1 1] /Repeat 1"), {}, {{0, 0, 1, 1}}},
        {"overlay text, UTF-16",
         redact("/Rect [0 0 1 1] /OverlayText <FEFF0041006E>"),
         {},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         1,
         false,
         "An"},
        {"overlay text by reference",
         redact("/Rect [0 0 1 1] /OverlayText 21 0 R"),
         {{21, "(Secret)"}},
         {{0, 0, 1, 1}},
         std::nullopt,
         MarkFont::Helvetica,
         0,
         {1, 0, 0},
         1,
         false,
         "Secret"},
        {"a stream annotation counts", "", {}, {{0, 0, 3, 3}}},
    };
    // Each row gets a document of its own, so object numbers 20 and 21 can be used again without
    // clashing.
    for (const MarkCase& c : cases) {
        // Adds the row's name to each failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        // The row is const, so its objects are copied before object 20 is added to them.
        std::vector<ExtraObject> extra = c.extra;
        if (c.annotation.empty()) {
            // A stream cannot be written by the redact helper, so its text is given in full here.
            // Its dictionary alone must be enough for a mark, although the stream has no data.
            extra.push_back(
                {20, "<< /Subtype /Redact /Rect [0 0 3 3] /Length 0 >>\nstream\n\nendstream"});
        } else {
            extra.push_back({20, c.annotation});
        }
        cos::Document document = open_annotated({"[20 0 R]"}, extra);
        std::vector<RedactionMark> marks = read_redaction_marks(document);
        // An empty expected list means no mark, not a mark without rectangles, which the reader
        // never returns.
        if (c.rects.empty()) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        // This has to be an assertion that stops: marks[0] below would be out of bounds on an
        // empty list. It ends the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(marks.size(), 1u);
        const RedactionMark& m = marks[0];
        EXPECT_EQ(m.page, 0u);
        // The generation is compared too, as the mark carries the reference as the array stores
        // it.
        EXPECT_EQ(m.annotation, (cos::Reference{20, 0}));
        EXPECT_EQ(m.rects, c.rects);
        EXPECT_EQ(m.fill, c.fill);
        EXPECT_EQ(m.font, c.font);
        EXPECT_EQ(m.font_size, c.size);
        EXPECT_EQ(m.text_color, c.colour);
        EXPECT_EQ(m.align, c.align);
        EXPECT_EQ(m.repeat, c.repeat);
        EXPECT_EQ(m.overlay_text, c.text);
    }
}

// Covers what the table cannot with its single page and single annotation: order, sharing between
// pages, and entries that must be passed over.
TEST(ReadRedactionMarks, TakesReferencedMarksInPageAndArrayOrder) {
    // Page 1 lists a direct Redact dictionary (never a mark) and object 20;
    // page 2 lists its annotations through a reference to an array that
    // also names object 20 again, so 20 is a mark of both pages.
    cos::Document document = open_annotated(
        {"[20 0 R << /Subtype /Redact /Rect [0 0 10 10] >>]", "30 0 R", "", "(not an array)"},
        {{20, redact("/Rect [0 0 1 1]")},
         {21, redact("/Rect [0 0 2 2]")},
         {22, "<< /Subtype /Square /Rect [0 0 3 3] >>"},
         {30, "[21 0 R 22 0 R 99 0 R 20 0 R]"}});
    std::vector<RedactionMark> marks = read_redaction_marks(document);
    // Of the six entries on the first two pages three are left: the direct dictionary, the Square
    // and object 99, which is not defined, give none.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].page, 0u);
    EXPECT_EQ(marks[0].annotation.number, 20u);
    EXPECT_EQ(marks[1].page, 1u);
    EXPECT_EQ(marks[1].annotation.number, 21u);
    // Object 20 comes last here although its number is lower than 21, because array order decides
    // and not object number.
    EXPECT_EQ(marks[2].page, 1u);
    EXPECT_EQ(marks[2].annotation.number, 20u);

    // page_annotations does no filtering, so the Square and the undefined object 99 are still
    // counted among the four.
    EXPECT_EQ(page_annotations(document, cos::collect_pages(document)[1].dict).size(), 4u);
    // The last page's /Annots is a string, which reads as no annotations rather than as a failure.
    EXPECT_TRUE(page_annotations(document, cos::collect_pages(document)[3].dict).empty());
}

TEST(ReadRedactionMarks, SurvivesHugeAndHostileQuadLists) {
    // A long list of tiny quadrilaterals and damaged entries gives one
    // rectangle per usable group and nothing more.
    std::string quads;
    // Both variants have exactly eight entries. The odd one has an empty string as its fifth, so
    // that group is dropped whole and the next still starts on a multiple of eight.
    for (int i = 0; i < 20'000; ++i) quads += i % 2 == 0 ? "0 0 1 0 0 1 1 1 " : "0 0 1 0 () 1 1 1 ";
    // The two trailing numbers are too few for another group and must be ignored.
    cos::Document document = open_annotated(
        {"[20 0 R]"}, {{20, redact("/QuadPoints [" + quads + " 5 5] /Rect [0 0 1 1]")}});
    std::vector<RedactionMark> marks = read_redaction_marks(document);
    ASSERT_EQ(marks.size(), 1u);
    // Half of the 20,000 groups are usable. /Rect must not add one more, as it is read only when
    // no quadrilateral is usable.
    EXPECT_EQ(marks[0].rects.size(), 10'000u);
}

// Calls the reader with objects built in memory, which lets a real infinity be passed without
// depending on how the parser reads a huge number.
TEST(ReadAnnotationRect, NeedsFourFiniteNumbers) {
    cos::Document document = open_annotated({""}, {{21, "3"}});
    // The value is taken by copy so that it has an address to pass; the pointer is needed only
    // during the call.
    auto rect_of = [&](cos::Object value) { return read_annotation_rect(document, &value); };
    cos::Array mixed{cos::Object::integer(4), cos::Object(cos::Reference{21, 0}),
                     cos::Object::name("x"), cos::Object::real(0), cos::Object::real(1)};
    // The name is passed over and object 21 reads as 3, leaving 4, 3, 0, 1. Sorting each axis
    // gives x from 0 to 4 and y from 1 to 3.
    EXPECT_EQ(rect_of(cos::Object(mixed)), (cos::Rect{0, 1, 4, 3}));
    cos::Array infinite{cos::Object::integer(0), cos::Object::integer(0), cos::Object::real(kInf),
                        cos::Object::integer(1)};
    // Four numbers are present, so it is the infinite one alone that rules this array out.
    EXPECT_FALSE(rect_of(cos::Object(infinite)));
    // A value that is no array, and a null pointer for a missing key, both give no rectangle.
    EXPECT_FALSE(rect_of(cos::Object::integer(4)));
    EXPECT_FALSE(read_annotation_rect(document, nullptr));
}

}  // namespace
}  // namespace ts::redact
