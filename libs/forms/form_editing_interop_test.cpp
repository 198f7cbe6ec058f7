// A form filled, reset, recalculated, reordered, pruned and restyled, then
// saved: qpdf accepts the file and MuPDF reads the same values, the same
// widget order and draws the new values.
#include <gtest/gtest.h>

#include "cos/incremental_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "forms/field_deletion.hpp"
#include "forms/field_properties.hpp"
#include "forms/form_filling.hpp"
#include "forms/tab_order_edits.hpp"
#include "forms/testing/mupdf_widgets.hpp"
#include "forms/testing/page_form.hpp"
#include "forms/testing/render_form.hpp"

namespace ts::forms {
namespace {

using testing::merged_widget;
using testing::MupdfWidget;

// Total holds a script that multiplies Qty and Price, so the test never fills it itself. The
// parentheses of the script are escaped because it sits inside a PDF literal string. The
// rectangles of the first four fields and of Junk are repeated in the drawing checks below and
// have to change together with them.
testing::PageForm order_form() {
    testing::PageForm form;
    form.fields = "10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R";
    form.annots = form.fields;
    form.objects = {
        {10, merged_widget("Name", "10 160 190 190", "/FT /Tx /DA (/Helv 14 Tf 0 g)")},
        {11, merged_widget("Qty", "10 120 90 150", "/FT /Tx /DA (/Helv 14 Tf 0 g)")},
        {12, merged_widget("Price", "110 120 190 150", "/FT /Tx /DA (/Helv 14 Tf 0 g)")},
        {13, merged_widget("Total", "10 80 190 110",
                           "/FT /Tx /DA (/Helv 14 Tf 0 g) /AA << /C << /S /JavaScript /JS "
                           "(AFSimple_Calculate\\(\"PRD\", new Array \\(\"Qty\", \"Price\"\\)\\);) "
                           ">> >>")},
        {14, merged_widget("Agree", "10 40 30 60", "/FT /Btn /V /Off /AS /Off")},
        {15, merged_widget("Junk", "110 40 190 60", "/FT /Tx /V (x)")},
    };
    return form;
}

std::string as_text(const cos::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The edits run on one document in sequence, and the checks are made on the saved bytes, so they
// also cover what the save writes. The steps build on each other: Total can only be right once
// both Qty and Price are filled, and Agree has to be checked before its reset shows anything.
TEST(FormEditingInterop, QpdfAcceptsAndMupdfAgrees) {
    cos::Document document = order_form().open();
    const FieldScriptRunner& runner = pass_through_runner();
    ASSERT_TRUE(fill_field_by_name(document, "Name", {FieldValue::Text{"Ada"}}, runner));
    ASSERT_TRUE(fill_field_by_name(document, "Qty", {FieldValue::Text{"3"}}, runner));
    ASSERT_TRUE(fill_field_by_name(document, "Price", {FieldValue::Text{"4.5"}}, runner));
    ASSERT_TRUE(fill_field_by_name(document, "Agree", {FieldValue::Check{true}}, runner));
    // Agree has no default value, so the reset unchecks it again. The other fields are not named
    // and keep what was filled in.
    ASSERT_TRUE(reset_fields(document, std::vector<std::string>{"Agree"}));
    ASSERT_TRUE(move_field_in_tab_order(document, "Price", true));
    ASSERT_TRUE(delete_field(document, "Junk"));
    FieldPropertyChanges changes;
    changes.tooltip = "Your name";
    changes.font_size = 12;
    ASSERT_TRUE(apply_field_properties(document, "Name", changes));

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);
    const std::string file = as_text(*saved);
    // Price now stands before Qty because of the move, Junk is missing, and Total is 3 times 4.5,
    // which is 13.5.
    const std::vector<MupdfWidget> expected = {
        {"Name", PDF_WIDGET_TYPE_TEXT, "Ada"},      {"Price", PDF_WIDGET_TYPE_TEXT, "4.5"},
        {"Qty", PDF_WIDGET_TYPE_TEXT, "3"},         {"Total", PDF_WIDGET_TYPE_TEXT, "13.5"},
        {"Agree", PDF_WIDGET_TYPE_CHECKBOX, "Off"},
    };
    EXPECT_EQ(testing::mupdf_widgets(file), expected);

    // The untouched form is rendered as well: its four boxes must be free of dark pixels, so that
    // those found in the saved file can only come from the edits.
    const testing::Rendered before = testing::render_pdf_page(order_form().pdf().finish(), 2);
    const testing::Rendered after = testing::render_pdf_page(file, 2);
    const std::array<std::array<double, 4>, 4> boxes = {
        {{10, 160, 190, 190}, {10, 120, 90, 150}, {110, 120, 190, 150}, {10, 80, 190, 110}}};
    for (const auto& box : boxes) {
        EXPECT_EQ(before.dark_in(box[0], box[1], box[2], box[3], 2), 0);
        EXPECT_GT(after.dark_in(box[0], box[1], box[2], box[3], 2), 20) << box[0] << "," << box[1];
    }
    // The deleted field is drawn no more.
    EXPECT_EQ(after.dark_in(110, 40, 190, 60, 2), 0);
}

}  // namespace
}  // namespace ts::forms
