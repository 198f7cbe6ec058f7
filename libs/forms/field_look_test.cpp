/*
 * Runs small in-memory PDFs through read_field_properties and compares the whole FieldAppearance
 * with an expected one. look_of builds a document with one text field and one widget; the table
 * test varies that widget's entries and the field's /DA, while the last test fills a FormField by
 * hand. Expected looks start from a default-constructed FieldAppearance and change only what the
 * row is about, so a row also fails when an unrelated property moves.
 */
#include "forms/field_look.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;

// A text field (10) with one widget (11) holding `widget` entries.
FieldAppearance look_of(std::string_view widget, std::string_view field_da = "/Helv 0 Tf 0 g") {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Annots [11 0 R] >>");
    pdf.object(10, fmt::format("<< /FT /Tx /T (t) /DA ({}) /Kids [11 0 R] >>", field_da));
    pdf.object(11, fmt::format("<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 9 9] {} >>", widget));
    // Objects 12 to 14 belong to no field; they are targets for rows that give /BS, /W, /BG or /DA
    // as an indirect reference.
    pdf.object(12, "<< /W 3 >>");
    pdf.object(13, "[0 0 1]");
    pdf.object(14, "(/Cour 4 Tf)");
    const cos::Document document = pdf.open();
    const FormFields form = read_form_fields(document);
    EXPECT_EQ(form.fields.size(), 1u);
    return read_field_properties(document, form.fields.at(0));
}

TEST(ReadFieldProperties, ReadsColoursBorderFontAndTextColour) {
    struct Case {
        std::string widget;
        std::string field_da;
        FieldAppearance expected;
    };
    const FieldAppearance plain;
    auto with = [&](auto change) {
        FieldAppearance look;
        change(look);
        return look;
    };
    // A row with `plain` expects the defaults: /W 12 0 R leads to a dictionary instead of a
    // number, and /Arial in the widget's /DA gives Helvetica in black although the field's /DA
    // names Courier and white.
    const Case cases[] = {
        {"", "/Helv 0 Tf 0 g", plain},
        {"/BS << /W /Thick >>", "", plain},
        {"/BS << /W 2 >>", "", with([](auto& l) { l.border_width = 2; })},
        {"/BS 12 0 R", "", with([](auto& l) { l.border_width = 3; })},
        {"/BS << /W 12 0 R >>", "", plain},
        {"/BS << /S /Dashed >>", "", plain},
        {"/BS << /S /D >>", "", with([](auto& l) { l.border_style = BorderStyle::Dashed; })},
        {"/BS << /S /U >>", "", with([](auto& l) { l.border_style = BorderStyle::Underline; })},
        {"/MK << /BC [1 0 0] >>", "", with([](auto& l) {
             l.border_colour = Rgb{1, 0, 0};
         })},
        {"/MK << /BC [0.5] >>", "", with([](auto& l) {
             l.border_colour = Rgb{0.5, 0.5, 0.5};
         })},
        {"/MK << /BC [0 1 1 0] >>", "", with([](auto& l) {
             // Four components are CMYK: no cyan, full magenta and yellow and no black give pure
             // red.
             l.border_colour = Rgb{1, 0, 0};
         })},
        {"/MK << /BC [] /BG [1 0] >>", "", plain},
        {"/MK << /BG 13 0 R >>", "", with([](auto& l) {
             l.fill_colour = Rgb{0, 0, 1};
         })},
        {"/MK << /BG [2 /x 0 0] >>", "", with([](auto& l) {
             // The name is dropped before the components are counted, so 2 0 0 is read as RGB, and
             // the 2 is kept unclamped.
             l.fill_colour = Rgb{2, 0, 0};
         })},
        {"/DA (/Cour 10 Tf 0 0 1 rg)", "", with([](auto& l) {
             l.font = FieldFont::Courier;
             l.text_colour = {0, 0, 1};
         })},
        {"", "/TiRo 0 Tf 0.5 g", with([](auto& l) {
             l.font = FieldFont::TimesRoman;
             l.text_colour = {0.5, 0.5, 0.5};
         })},
        {"/DA (/Arial 12 Tf)", "/Cour 1 Tf 1 g", plain},
        {"/DA 14 0 R", "", with([](auto& l) { l.font = FieldFont::Courier; })},
        {"/DA 5", "/Times-Roman 9 Tf", with([](auto& l) { l.font = FieldFont::TimesRoman; })},
        {"", "/courier 9 Tf", plain},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(look_of(c.widget, c.field_da), c.expected) << c.widget << " | " << c.field_da;
    }
}

TEST(ReadFieldProperties, FieldWithoutWidgetsGivesTheDefaults) {
    FormField field;
    field.default_appearance = "/Cour 9 Tf 1 0 0 rg";
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    FieldAppearance expected;
    expected.font = FieldFont::Courier;
    expected.text_colour = {1, 0, 0};
    EXPECT_EQ(read_field_properties(pdf.open(), field), expected);
    field.widgets.push_back({});
    // Object 1 is the catalog, which has no /BS, /MK or /DA, so the field's own /DA still decides.
    field.widgets.back().object = {1, 0};
    EXPECT_EQ(read_field_properties(pdf.open(), field), expected);
}

}  // namespace
}  // namespace ts::forms
