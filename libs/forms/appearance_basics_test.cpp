/*
 * Checks the appearance helpers against exact strings and numbers, mostly through tables of cases
 * run in a loop. Pure number and text functions are called directly, while those that read a
 * widget get a small PDF built in memory, opened and resolved, so references take the normal
 * lookup path. Many of the cases are malformed entries, which pin down the fallback values.
 */
#include "forms/appearance_basics.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

TEST(FormatPdfNumber, WritesAtMostThreeDecimals) {
    struct Case {
        double value;
        std::string text;
    };
    // Covers rounding to the third decimal (1.23456 to 1.235), values that round away to nothing,
    // a negative zero that must lose its sign, and non-finite values, for which PDF has no
    // notation.
    const Case cases[] = {
        {0.0004, "0"},
        {-0.0004, "0"},
        {12, "12"},
        {0.1, "0.1"},
        {1.23456, "1.235"},
        {-2.5, "-2.5"},
        {2.0004, "2"},
        {-0.0, "0"},
        {1e6, "1000000"},
        {12.5, "12.5"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_pdf_number(c.value), c.text) << c.value;
}

TEST(RotationFromObject, KeepsQuarterTurns) {
    struct Case {
        cos::Object value;
        std::uint32_t degrees;
    };
    // The large reals reach different limits: 1e7 + 0.5 has a fraction and exceeds the bound for
    // rounding, while 1e300 is whole but does not fit an int64. The smallest int64 is minus a
    // power of two, so it is no multiple of 90; it also shows that the reduction does not
    // overflow.
    const Case cases[] = {
        {cos::Object::integer(-90), 270},
        {cos::Object::integer(45), 0},
        {cos::Object::real(90.4), 90},
        {cos::Object::real(-89.5), 270},
        {cos::Object::integer(450), 90},
        {cos::Object::real(720.0), 0},
        {cos::Object::real(1e7 + 0.5), 0},
        {cos::Object::real(1e300), 0},
        {cos::Object::real(std::nan("")), 0},
        {cos::Object::name("R"), 0},
        {cos::Object::integer(std::numeric_limits<std::int64_t>::min()), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(rotation_from_object(c.value), c.degrees);
}

TEST(FormGeometry, TurnsTheBoxWithTheWidget) {
    const std::array<double, 4> rect{10, 10, 30, 110};  // 20 wide, 100 high
    EXPECT_EQ(form_geometry(rect, 0), (FormGeometry{std::nullopt, 20, 100}));
    EXPECT_EQ(form_geometry(rect, 90),
              (FormGeometry{std::array<double, 6>{0, 1, -1, 0, 20, 0}, 100, 20}));
    EXPECT_EQ(form_geometry(rect, 270),
              (FormGeometry{std::array<double, 6>{0, -1, 1, 0, 0, 100}, 100, 20}));
    EXPECT_EQ(form_geometry(rect, 180),
              (FormGeometry{std::array<double, 6>{-1, 0, 0, -1, 20, 100}, 20, 100}));
    // An empty rectangle still gets sides of 1, so the box never collapses.
    EXPECT_EQ(form_geometry({5, 5, 5, 5}, 0), (FormGeometry{std::nullopt, 1, 1}));

    cos::Dictionary dict;
    set_form_geometry(dict, form_geometry(rect, 90));
    // Index 2 of /BBox is the width of the unturned box, 100 here because the quarter turn swapped
    // the sides.
    EXPECT_EQ(cos::dict_get(dict, "BBox")->as_array()->at(2).as_number(), 100.0);
    EXPECT_EQ(cos::dict_get(dict, "Matrix")->as_array()->size(), 6u);
}

TEST(ParseFieldDa, ReadsFontSizeAndColour) {
    struct Case {
        std::string da;
        DefaultAppearance appearance;
    };
    // The colour keeps its original spelling (.2), the last colour operator wins, and 0 1 rg fails
    // because its third operand would be the token Tf. In the last case the operators either come
    // too early or have another operator as operand, so every default remains.
    const Case cases[] = {
        {"/Helv 0 Tf 0 g", {"Helv", "0 g", 0}},
        {"//Cour 9.5 Tf 0.1 .2 1 rg", {"Cour", "0.1 .2 1 rg", 9.5}},
        {"/TiRo 400 Tf", {"TiRo", "0 g", 300}},
        {"/TiRo -3 Tf", {"TiRo", "0 g", 0}},
        {"/TiRo big Tf", {"TiRo", "0 g", 0}},
        {"/F 12 Tf 0.5 g 1 0 0 rg", {"F", "1 0 0 rg", 12}},
        {"/F 12 Tf 0 1 rg", {"F", "0 g", 12}},
        {"0 0 0 1 k /F\xE2\x80\x83"
         "10 Tf",
         {"F", "0 0 0 1 k", 10}},  // an em space splits
        {"", {"Helv", "0 g", 0}},
        {"Tf g rg k", {"Helv", "0 g", 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_field_da(c.da), c.appearance) << c.da;
}

TEST(StrokeColorOperator, MapsFillToStroke) {
    EXPECT_EQ(stroke_color_operator("0 g"), "0 G");
    EXPECT_EQ(stroke_color_operator("1 0 0 rg"), "1 0 0 RG");
    EXPECT_EQ(stroke_color_operator("0 0 0 1 k"), "0 0 0 1 K");
    // With no operands there is no space to split at; the next case has operands but an operator
    // that sets no known fill colour. Both end in the fallback.
    EXPECT_EQ(stroke_color_operator("rg"), "0 G");
    EXPECT_EQ(stroke_color_operator("1 0 0 sc"), "0 G");
}

// A widget dictionary (object 4) with the given entries, inside a document.
struct Widget {
    cos::Document document;
    cos::Dictionary dict;
};
// Builds the document around object 4, whose entries come from the caller. Object 5 is a colour
// array that a case can name as 5 0 R to test an indirect value.
Widget widget(std::string_view entries) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.object(4, fmt::format("<< /Type /Annot /Subtype /Widget {} >>", entries));
    pdf.object(5, "[1 0 0]");
    Widget w{pdf.open(), {}};
    // Resolved from the document after it has moved into w, so the dictionary and the document it
    // came from travel together.
    w.dict = *cos::resolve_dict(w.document, cos::Object(cos::Reference{4, 0}));
    return w;
}

TEST(MkColorOperator, CountsTheNumbers) {
    struct Case {
        std::string mk;
        std::optional<std::string> bc;
    };
    // What counts is how many items are numbers, not the array length: five items with three
    // numbers make an rg colour, while five numbers make none.
    const Case cases[] = {
        {"<< /BC [0] >>", "0 g"},
        {"<< /BC [1 0 0] >>", "1 0 0 rg"},
        {"<< /BC 5 0 R >>", "1 0 0 rg"},
        {"<< /BC [0 0 0 0.25] >>", "0 0 0 0.25 k"},
        {"<< /BC [0 1] >>", std::nullopt},
        {"<< /BC [0 /x 1 (y) 0.5] >>", "0 1 0.5 rg"},
        {"<< /BC [1 2 3 4 5] >>", std::nullopt},
        {"<< /BC 1 >>", std::nullopt},
        {"<< >>", std::nullopt},
    };
    for (const Case& c : cases) {
        const Widget w = widget("/MK " + c.mk);
        const auto mk = cos::resolve_dict(w.document, *cos::dict_get(w.dict, "MK"));
        EXPECT_EQ(mk_color_operator(w.document, &*mk, "BC"), c.bc) << c.mk;
    }
    // A null dictionary stands for a widget without /MK and has to be accepted.
    const Widget w = widget("");
    EXPECT_EQ(mk_color_operator(w.document, nullptr, "BC"), std::nullopt);
}

TEST(BuildBorderBackground, DrawsEachBorderStyle) {
    {
        // With a width of 2 the outline path is inset by 1, the bevel lies between 2 and 4 from
        // the edge, and the reported width is 4.
        const Widget w = widget("/MK << /BC [0] /BG [1] >> /BS << /W 2 /S /B >>");
        const BorderDrawing d = build_border_background(w.document, w.dict, 100, 20);
        EXPECT_EQ(d.width, 4);
        EXPECT_EQ(d.content,
                  "1 g\n0 0 100 20 re f\n0 G\n2 w\n1 1 98 18 re S\n[] 0 d\n"
                  "1 g\n2 2 m 2 18 l 98 18 l 96 16 l 4 16 l 4 4 l f\n"
                  "0.5 g\n98 18 m 98 2 l 2 2 l 4 4 l 96 4 l 96 16 l f\n");
    }
    {
        // /BS without /W takes the width 1, hence the inset of 0.5 and the sides 49 and 9.
        const Widget w = widget("/MK << /BC [1 0 0] >> /BS << /S /D >>");
        const BorderDrawing d = build_border_background(w.document, w.dict, 50, 10);
        EXPECT_EQ(d.width, 1);
        EXPECT_EQ(d.content, "1 0 0 RG\n1 w\n[3] 0 d\n0.5 0.5 49 9 re S\n[] 0 d\n");
    }
    {
        const Widget w = widget("/MK << /BC [0] >> /BS << /W 3 /S /U >>");
        const BorderDrawing d = build_border_background(w.document, w.dict, 50, 10);
        EXPECT_EQ(d.width, 3);
        EXPECT_EQ(d.content, "0 G\n3 w\n0 1.5 m 50 1.5 l S\n");
    }
    {
        // A negative /W counts as 0, which drops the border but must leave the background in
        // place.
        const Widget w = widget("/MK << /BC [0] /BG [1 1 1] >> /BS << /W -1 >>");
        const BorderDrawing d = build_border_background(w.document, w.dict, 50, 10);
        EXPECT_EQ(d.width, 0);
        EXPECT_EQ(d.content, "1 1 1 rg\n0 0 50 10 re f\n");
    }
    {
        // Two numbers form no colour, so neither border nor background is written and the content
        // stays empty.
        const Widget w = widget("/MK << /BC [0 1] >>");
        EXPECT_EQ(build_border_background(w.document, w.dict, 50, 10).content, "");
    }
}

TEST(ListBoxLayout, ReadsInsetTopIndexAndRows) {
    struct Case {
        std::string entries;
        ListBoxLayout layout;
    };
    // Each expected layout lists top index, inset, row height and font size. In the first case the
    // inset is 2 * 2 for the bevel plus 2 of padding, which gives 6; a width of -1 leaves just the
    // padding.
    const Case cases[] = {
        {"/MK << /BC [0] >> /BS << /W 2 /S /B >> /TI 3", {3, 6, 1.15 * 8, 8}},
        {"/BS << /W -1 >> /MK << /BC [0] >>", {7, 2, 1.15 * 8, 8}},
        {"/MK << /BC [0] >>", {7, 3, 1.15 * 8, 8}},
        {"/DA (/Helv 0 Tf 0 g)", {7, 2, 1.15 * 12, 12}},
        {"/DA (/Helv 10 Tf 0 g) /TI -2", {0, 2, 1.15 * 10, 10}},
        {"/TI 2.5", {7, 2, 1.15 * 8, 8}},  // not integral: the field's /TI
        {"/TI 4.0", {4, 2, 1.15 * 8, 8}},
    };
    // The field's 7 shows up wherever the widget has no usable /TI of its own. The widget's /TI -2
    // gives 0 and not 7, since it is an integer and so ends the search.
    cos::Dictionary field;
    cos::dict_set(field, "TI", cos::Object::integer(7));
    for (const Case& c : cases) {
        const Widget w = widget(c.entries);
        EXPECT_EQ(list_box_layout(w.document, "/Helv 8 Tf 0 g", &field, w.dict), c.layout)
            << c.entries;
    }
}

TEST(ListBoxTopIndex, KeepsTheSelectionInView) {
    struct Case {
        std::size_t top;
        std::vector<std::size_t> selected;
        std::size_t rows;
        std::size_t options;
        std::pair<std::size_t, std::size_t> result;
    };
    // Used to reach the saturating arithmetic, where plain additions would wrap round to small
    // numbers.
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    // The first three cases scroll down to a selection, handle one too wide for the view, and
    // scroll up. The next three have no scrolling to do and test the limit: zero rows count as
    // one, and fewer options than rows give a limit of 0.
    const Case cases[] = {
        {0, {5}, 3, 10, {3, 3}},
        {0, {1, 8}, 3, 10, {1, 1}},
        {9, {2}, 3, 10, {2, 2}},
        {9, {}, 3, 10, {7, 9}},
        {0, {}, 0, 10, {0, 0}},
        {0, {0}, 5, 2, {0, 0}},
        // Saturating: last + 1 stays at the largest value.
        {huge - 1, {huge}, huge, huge, {0, 0}},
        {0, {huge}, 3, huge, {huge - 3, huge - 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_box_top_index(c.top, c.selected, c.rows, c.options), c.result);
    }
}

TEST(WidgetRotation, ReadsMkR) {
    // Both temporary widgets live until the end of the full expression, so the references passed
    // in stay valid during the call.
    EXPECT_EQ(widget_rotation(widget("/MK << /R -90 >>").document, widget("/MK << /R -90 >>").dict),
              270u);
    const Widget none = widget("/MK << >>");
    EXPECT_EQ(widget_rotation(none.document, none.dict), 0u);
}

// Without /MK /R, the quarter turn of the normal appearance's /Matrix.
TEST(WidgetRotation, FollowsTheExistingAppearanceWithoutMkR) {
    // An /R in /MK beats the matrix, even when it is 0. With two states the first stream decides,
    // so /Off with its half turn gives 180 although /Yes would give 90.
    const std::pair<std::string, std::uint32_t> cases[] = {
        {"/AP << /N << /Matrix [0 1 -1 0 0 0] >> >>", 0},  // a dictionary, not a stream
        {"/AP << /N 6 0 R >>", 90},
        {"/MK << /R 180 >> /AP << /N 6 0 R >>", 180},
        {"/MK << /R 0 >> /AP << /N 6 0 R >>", 0},
        {"/AP << /N << /Off 7 0 R /Yes 6 0 R >> >>", 180},
        {"/AP << /N 8 0 R >>", 270},
        {"/AP << /N 9 0 R >>", 0},
        {"/AP << /N 10 0 R >>", 0},
    };
    for (const auto& [entries, turn] : cases) {
        // Each case gets a fresh document with the same streams, so the widget's entries are the
        // one thing that varies.
        FormPdf pdf;
        pdf.object(1, "<< /Type /Catalog >>");
        pdf.object(4, fmt::format("<< /Type /Annot /Subtype /Widget {} >>", entries));
        // Scaled by 2 on purpose: the turn has to be recognised after the scale is divided out.
        pdf.stream(6, "/BBox [0 0 10 20] /Matrix [0 2 -2 0 0 0]", "");
        pdf.stream(7, "/BBox [0 0 10 20] /Matrix [-1 0 0 -1 0 0]", "");
        pdf.stream(8, "/BBox [0 0 10 20] /Matrix [0 -1 1 0 0 0]", "");
        // A tilt of about 45 degrees, which matches no quarter turn and gives 0.
        pdf.stream(9, "/BBox [0 0 10 20] /Matrix [0.7 0.7 -0.7 0.7 0 0]", "");
        // Four numbers instead of six, so the matrix is rejected although its linear part would
        // read as 90.
        pdf.stream(10, "/BBox [0 0 10 20] /Matrix [0 1 -1 0]", "");
        const cos::Document document = pdf.open();
        const auto dict = cos::resolve_dict(document, cos::Object(cos::Reference{4, 0}));
        // Stops this test before the dereference below if the widget cannot be resolved.
        ASSERT_TRUE(dict);
        EXPECT_EQ(widget_rotation(document, *dict), turn) << entries;
    }
}

}  // namespace
}  // namespace ts::forms
