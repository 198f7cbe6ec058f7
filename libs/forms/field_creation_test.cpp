/*
 * Checks new fields on three levels: the entries stored in memory, the form as read_form_fields
 * sees it, and the saved file as qpdf and MuPDF read it. The early tests work on a small form with
 * taken names and cover refusals, default names and the exact order of dictionary entries. Others
 * start from blank pages, where the AcroForm has to be made first. The last test creates one field
 * of every kind, saves the document once and compares names, types and drawn pixels.
 */
#include "forms/field_creation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cos/incremental_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "forms/field_tree.hpp"
#include "forms/read_helpers.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/mupdf_widgets.hpp"
#include "forms/testing/page_form.hpp"
#include "forms/testing/render_form.hpp"
#include "forms/testing/stored_text.hpp"
#include "forms/widget_copies.hpp"

namespace ts::forms {
namespace {

using NewKind = NewFieldKind;
using Rect = std::array<double, 4>;

// One page of 200 by 200 with the fields Text1 and Text2.a, and p.c.
testing::PageForm named_fields() {
    // Text1 is field and widget in one object, while Text2 and p are parents whose single child is
    // the widget. So /Fields lists the roots 10, 11 and 13, and /Annots the widgets 10, 12 and 14.
    // The first free default name for a text field is Text3.
    testing::PageForm form;
    form.fields = "10 0 R 11 0 R 13 0 R";
    form.annots = "10 0 R 12 0 R 14 0 R";
    form.objects = {
        {10, testing::merged_widget("Text1", "10 10 60 30", "/FT /Tx")},
        {11, "<< /T (Text2) /FT /Tx /Kids [12 0 R] >>"},
        {12,
         "<< /Type /Annot /Subtype /Widget /T (a) /Parent 11 0 R /P 3 0 R /Rect [10 40 60 "
         "60] >>"},
        {13, "<< /T (p) /FT /Tx /Kids [14 0 R] >>"},
        {14,
         "<< /Type /Annot /Subtype /Widget /T (c) /Parent 13 0 R /P 3 0 R /Rect [10 70 60 "
         "90] >>"},
    };
    return form;
}

// `pages` blank pages of 200 by 200 and no form.
cos::Document blank_pages(int pages) {
    testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Objects 1 and 2 are the catalog and the page tree, so page i gets number 3 + i. The tree
    // itself is added after the loop, when its /Kids list is complete.
    for (int i = 0; i < pages; ++i) {
        kids += fmt::format("{} 0 R ", 3 + i);
        pdf.object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    return pdf.open();
}

// The stored dictionary up to its /AP, which regeneration appends.
std::string entries_before_ap(const cos::Document& document, std::uint32_t number) {
    // Without an /AP entry find returns npos, and substr then keeps the whole text.
    const std::string text = testing::stored_spaced(document, number);
    return text.substr(0, text.find(" /AP"));
}

TEST(CreateField, RefusalsChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::size_t page;
        Rect rect;
        NewKind kind;
        std::optional<std::string> name;
        std::string message;
    };
    // Each case breaks one rule in an otherwise acceptable call. The size comparison alone would
    // let NaN and infinity through, so those cases depend on the check for finite values. " p "
    // shows that the name is trimmed before it is compared.
    const Case cases[] = {
        {1, {0, 0, 20, 20}, {NewKind::Text{}}, {}, "page 2 does not exist"},
        {0, {0, 0, 3.99, 20}, {NewKind::Text{}}, {}, "the field is too small"},
        {0, {0, 0, 20, 3.99}, {NewKind::CheckBox{}}, {}, "the field is too small"},
        {0, {0, nan, 20, 20}, {NewKind::Text{}}, {}, "the field is too small"},
        {0, {0, 0, INFINITY, 20}, {NewKind::Text{}}, {}, "the field is too small"},
        {0, {0, 0, 20, 20}, {NewKind::Text{}}, "a.b", "field names can't contain a period"},
        {0, {0, 0, 20, 20}, {NewKind::Text{}}, "Text1", "a field named Text1 already exists"},
        // The name of a branch of the tree is taken too.
        {0, {0, 0, 20, 20}, {NewKind::Text{}}, " p ", "a field named p already exists"},
        {0,
         {0, 0, 20, 20},
         {NewKind::Radio{"Off", "G"}},
         {},
         "a radio button needs an export value other than Off"},
        {0,
         {0, 0, 20, 20},
         {NewKind::Radio{"  ", "G"}},
         {},
         "a radio button needs an export value other than Off"},
        // A group named like a text field does not join it.
        {0,
         {0, 0, 20, 20},
         {NewKind::Radio{"A", "Text1"}},
         {},
         "a field named Text1 already exists"},
    };
    for (const Case& c : cases) {
        // Each case opens its own document, so the test for an empty changed_objects can speak for
        // that one call.
        cos::Document document = named_fields().open();
        const auto made = create_field(document, c.page, c.rect, c.kind, c.name);
        ASSERT_FALSE(made) << c.message;
        EXPECT_EQ(made.error().message(), c.message);
        EXPECT_TRUE(document.changed_objects.empty()) << c.message;
    }
}

TEST(CreateField, NamesEntriesAndTheAcroform) {
    cos::Document document = named_fields().open();
    // The corners in any order; exactly 4 points is enough.
    auto made = create_field(document, 0, {200, 700, 100, 696}, {NewKind::Text{}}, std::nullopt);
    ASSERT_TRUE(made) << made.error().message();
    // Text1 is a field and Text2 the parent of Text2.a, so 3 is the first free number.
    EXPECT_EQ(*made, "Text3");
    const FormFields after = read_form_fields(document);
    const auto text3 = std::ranges::find(after.fields, "Text3", &FormField::name);
    ASSERT_NE(text3, after.fields.end());
    const std::uint32_t widget = text3->object.number;
    // The corners 200, 700, 100, 696 come out sorted. The widget's entries go first, then the
    // field's and /T last; /Ff is absent because the text is single-line.
    EXPECT_EQ(entries_before_ap(document, widget),
              "<< /Type /Annot /Subtype /Widget /Rect [100 696 200 700] /P 3 0 R /F 4 /MK << /BC "
              "[0.55 0.55 0.55] /BG [1 1 1] >> /BS << /W 1 /S /S >> /FT /Tx /DA (/Helv 0 Tf 0 g) "
              "/T (Text3)");
    // Object 1 is the catalog. Its AcroForm entry is now just a reference, so /Fields no longer
    // appears in the entry's own text.
    EXPECT_EQ(testing::spaced(testing::stored_entry(document, 1, "AcroForm")).find("/Fields"),
              std::string::npos)
        << "the AcroForm became an object of its own";
    const std::string page = testing::stored_spaced(document, 3);
    // The closing bracket pins the new widget to the end of the array, after those the page
    // already had.
    EXPECT_NE(page.find(fmt::format("{} 0 R]", widget)), std::string::npos) << page;

    struct Case {
        NewKind kind;
        std::optional<std::string> name;
        std::string full_name;
        std::string entries;  // after /BS, up to /T
    };
    // The cases share one document and one rectangle, as fields may overlap; names made earlier
    // stay taken. A missing name and a blank one both lead to the default name. The /Ff of 393216
    // is Combo plus Edit, 131072 + 262144.
    const Case cases[] = {
        {{NewKind::CheckBox{}}, {}, "Check Box1", "/FT /Btn /V /Off /AS /Off /DA (/ZaDb 0 Tf 0 g)"},
        {{NewKind::Text{true}}, "  Total ", "Total", "/FT /Tx /DA (/Helv 0 Tf 0 g) /Ff 4096"},
        {{NewKind::ListBox{{"a", "b"}, false}},
         "   ",
         "List Box1",
         "/FT /Ch /DA (/Helv 12 Tf 0 g) /Ff 0 /Opt [(a) (b)]"},
        {{NewKind::Dropdown{{"x"}, true}},
         {},
         "Dropdown1",
         "/FT /Ch /DA (/Helv 12 Tf 0 g) /Ff 393216 /Opt [(x)]"},
        {{NewKind::Date{}},
         {},
         "Date1",
         "/FT /Tx /DA (/Helv 0 Tf 0 g) /AA << /F << /S /JavaScript /JS "
         "(AFDate_FormatEx\\(\"mm/dd/yyyy\"\\);) >> /K << /S /JavaScript /JS "
         "(AFDate_KeystrokeEx\\(\"mm/dd/yyyy\"\\);) >> >>"},
        {{NewKind::Signature{}}, {}, "Signature1", "/FT /Sig"},
    };
    for (const Case& c : cases) {
        auto named = create_field(document, 0, {10, 100, 60, 120}, c.kind, c.name);
        ASSERT_TRUE(named) << c.full_name << ": " << named.error().message();
        EXPECT_EQ(*named, c.full_name);
        const FormFields form = read_form_fields(document);
        const auto field = std::ranges::find(form.fields, c.full_name, &FormField::name);
        ASSERT_NE(field, form.fields.end());
        const std::string text = entries_before_ap(document, field->object.number);
        // Comparing the tail is enough: these kinds leave the entries before /BS as
        // widget_dictionary made them, and the Text3 check above covers those.
        const std::string expected =
            "/BS << /W 1 /S /S >> " + c.entries + " /T (" + c.full_name + ")";
        EXPECT_TRUE(text.ends_with(expected)) << text;
    }
}

TEST(CreateField, ButtonsReplaceTheirLookEntries) {
    cos::Document document = blank_pages(1);
    ASSERT_TRUE(create_field(document, 0, {10, 10, 90, 40}, {NewKind::Button{"Go"}}, std::nullopt));
    ASSERT_TRUE(create_field(document, 0, {10, 50, 90, 90}, {NewKind::Image{}}, std::nullopt));
    const FormFields form = read_form_fields(document);
    ASSERT_EQ(form.fields.size(), 2u);
    // The button's /MK stands where the widget's first one stood, between /F and /BS: setting a
    // key again replaces its value and keeps its position.
    EXPECT_NE(entries_before_ap(document, form.fields[0].object.number)
                  .find("/F 4 /MK << /BC [0.55 0.55 0.55] /BG [0.86 0.86 0.86] /CA (Go) >> /BS << "
                        "/W 1 /S /S >> /FT /Btn /Ff 65536 /DA (/Helv 0 Tf 0 g) /T (Button1)"),
              std::string::npos);
    // Neither /BC nor /BG is left, because the image button's /MK holds /TP alone.
    EXPECT_NE(entries_before_ap(document, form.fields[1].object.number)
                  .find("/F 4 /MK << /TP 1 >> /BS << /W 1 /S /S >> /FT /Btn /Ff 65536 /DA (/Helv 0 "
                        "Tf 0 g) /A << /S /JavaScript /JS (event.target.buttonImportIcon\\(\\);) "
                        ">> /T (Image1)"),
              std::string::npos);
}

TEST(CreateField, TwoRadioButtonsMakeOneGroup) {
    cos::Document document = testing::PageForm{}.open();
    auto first = create_field(document, 0, {10, 10, 24, 24}, {NewKind::Radio{"A", "Pick"}}, {});
    // The second call finds Pick as a radio field and joins it instead of refusing the name. Its
    // export value "off" is allowed, since only the exact spelling Off is reserved.
    auto second = create_field(document, 0, {30, 10, 44, 24}, {NewKind::Radio{"off", "Pick"}}, {});
    ASSERT_TRUE(first && second) << (first ? second.error() : first.error()).message();
    EXPECT_EQ(*first, "Pick");
    EXPECT_EQ(*second, "Pick");
    const FormFields form = read_form_fields(document);
    // Both buttons count as widgets of one field, in the order in which they were made.
    ASSERT_EQ(form.fields.size(), 1u);
    const FormField& group = form.fields[0];
    EXPECT_EQ(group.kind, FieldKind::Radio);
    ASSERT_EQ(group.widgets.size(), 2u);
    EXPECT_EQ(group.widgets[0].on_state, "A");
    EXPECT_EQ(group.widgets[1].on_state, "off");
    const std::string text = testing::stored_spaced(document, group.object.number);
    // The value is still Off after two buttons, since adding a button does not select it.
    EXPECT_TRUE(
        text.starts_with("<< /FT /Btn /Ff 49152 /T (Pick) /V /Off /DA (/ZaDb 0 Tf 0 g) "
                         "/Kids ["))
        << text;
    const std::optional<cos::Dictionary> acroform = find_acroform(document);
    ASSERT_TRUE(acroform);
    // Only the group is a root of the field tree; listing the buttons here as well would make them
    // fields of their own.
    EXPECT_EQ(testing::spaced(testing::object_text(*cos::dict_get(*acroform, "Fields"))),
              fmt::format("[{} 0 R]", group.object.number));
}

TEST(AddFieldToAcroform, AnIndirectFieldsArrayBecomesDirect) {
    testing::PageForm form;
    // Object 20 is the /Fields array itself, which the AcroForm in object 30 names by reference.
    form.objects = {{20, "[21 0 R]"}, {21, testing::merged_widget("Old", "0 0 10 10", "/FT /Tx")}};
    testing::FormPdf pdf = form.pdf();
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 30 0 R >>");
    pdf.object(30, "<< /Fields 20 0 R >>");
    cos::Document document = pdf.open();
    // Object 40 is not defined in this document: the function appends the reference without
    // looking at its target.
    ASSERT_TRUE(add_field_to_acroform(document, {30, 0}, 40));
    // The old entry keeps its place, the new one follows, and the reference to object 20 has given
    // way to the array.
    EXPECT_EQ(testing::stored_spaced(document, 30), "<< /Fields [21 0 R 40 0 R] >>");
}

TEST(DefaultFieldName, ParentsCountAsTaken) {
    const std::vector<FormField> fields = read_form_fields(named_fields().open()).fields;
    // Number 1 fails because of the field Text1, number 2 because Text2 is the parent of Text2.a.
    EXPECT_EQ(default_field_name_candidate(fields, "Text", 1), std::nullopt);
    EXPECT_EQ(default_field_name_candidate(fields, "Text", 2), std::nullopt);
    EXPECT_EQ(default_field_name_candidate(fields, "Text", 3), "Text3");
    EXPECT_EQ(default_field_name_candidate(fields, "Check Box", 12), "Check Box12");
    EXPECT_TRUE(field_name_taken(fields, "p"));
    // Parents count as taken, but names below an existing field do not: p.c is a field and p.c.d
    // is still free. Text is free as well, as no period follows it in Text1.
    EXPECT_FALSE(field_name_taken(fields, "p.c.d"));
    EXPECT_FALSE(field_name_taken(fields, "Text"));
}

// Non-white pixels of a page drawn at 2 pixels per point.
int marked(const testing::Rendered& page, const Rect& r) {
    // The rectangle is in points, so the 2 here has to match the scale given to render_pdf_page.
    return page.dark_in(r[0], r[1], r[2], r[3], 2, 250);
}

TEST(CreateFieldInterop, EveryKindReadsBackAndDrawsInsideItsRect) {
    cos::Document document = blank_pages(3);
    // A 2 by 2 grey picture for the image button.
    const std::uint32_t image = cos::add_object(
        document, cos::Object(cos::new_stream(
                      [] {
                          cos::Dictionary d;
                          cos::dict_set(d, "Type", cos::Object::name("XObject"));
                          cos::dict_set(d, "Subtype", cos::Object::name("Image"));
                          cos::dict_set(d, "Width", cos::Object::integer(2));
                          cos::dict_set(d, "Height", cos::Object::integer(2));
                          cos::dict_set(d, "ColorSpace", cos::Object::name("DeviceGray"));
                          // Two by two samples of 8 bits in a single grey channel make 4 bytes,
                          // which is the length of the data below.
                          cos::dict_set(d, "BitsPerComponent", cos::Object::integer(8));
                          return d;
                      }(),
                      cos::Bytes{40, 90, 90, 40})));
    struct Made {
        NewKind kind;
        Rect rect;
        std::string name;
        int type;
    };
    // The rectangles do not overlap, so pixels found in one cannot come from another field. The
    // order matters too, because the widgets MuPDF lists are compared with this table in sequence.
    const Made made[] = {
        {{NewKind::Text{false}}, {10, 170, 90, 190}, "Text1", PDF_WIDGET_TYPE_TEXT},
        {{NewKind::Date{}}, {110, 170, 190, 190}, "Date1", PDF_WIDGET_TYPE_TEXT},
        {{NewKind::CheckBox{}}, {10, 140, 24, 154}, "Check Box1", PDF_WIDGET_TYPE_CHECKBOX},
        {{NewKind::Radio{"A", "Pick"}}, {40, 140, 54, 154}, "Pick", PDF_WIDGET_TYPE_RADIOBUTTON},
        {{NewKind::Dropdown{{"One", "Two"}, false}},
         {10, 100, 90, 120},
         "Dropdown1",
         PDF_WIDGET_TYPE_COMBOBOX},
        {{NewKind::ListBox{{"One", "Two"}, true}},
         {110, 80, 190, 130},
         "List Box1",
         PDF_WIDGET_TYPE_LISTBOX},
        {{NewKind::Button{"Go"}}, {10, 50, 90, 70}, "Button1", PDF_WIDGET_TYPE_BUTTON},
        {{NewKind::Image{}}, {110, 20, 150, 60}, "Image1", PDF_WIDGET_TYPE_BUTTON},
        {{NewKind::Signature{}}, {10, 10, 90, 40}, "Signature1", PDF_WIDGET_TYPE_SIGNATURE},
    };
    for (const Made& m : made) {
        auto name = create_field(document, 0, m.rect, m.kind, std::nullopt);
        ASSERT_TRUE(name) << m.name << ": " << name.error().message();
        EXPECT_EQ(*name, m.name);
    }
    ASSERT_TRUE(set_button_image(document, "Image1", {image, 0}, 2, 2));
    // The page numbers are indexes, so the copies go to the second and third page. They are
    // further widgets of the same field, which is why Text1 appears twice more at the end of
    // `expected`.
    auto copies = duplicate_field_to_pages(document, "Text1", {1, 2});
    ASSERT_TRUE(copies);
    EXPECT_EQ(*copies, 2u);

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);
    const std::string file(saved->begin(), saved->end());
    std::vector<testing::MupdfWidget> expected;
    for (const Made& m : made) expected.push_back({m.name, m.type, ""});
    expected.push_back({"Text1", PDF_WIDGET_TYPE_TEXT, ""});
    expected.push_back({"Text1", PDF_WIDGET_TYPE_TEXT, ""});
    std::vector<testing::MupdfWidget> theirs = testing::mupdf_widgets(file);
    // Values are emptied to match the empty ones in `expected`, which leaves name, type and order
    // to be compared.
    for (testing::MupdfWidget& w : theirs) w.value.clear();
    EXPECT_EQ(theirs, expected);

    const testing::Rendered first = testing::render_pdf_page(file, 2, 0);
    for (const Made& m : made) EXPECT_GT(marked(first, m.rect), 10) << m.name;
    for (int page = 1; page <= 2; ++page) {
        // The field's lower edge is at 170, so the strip checked for stray marks ends at 169, one
        // point below it.
        const testing::Rendered copy = testing::render_pdf_page(file, 2, page);
        EXPECT_GT(marked(copy, {10, 170, 90, 190}), 10) << page;
        // Nothing is drawn outside the copy's rectangle.
        EXPECT_EQ(marked(copy, {0, 0, 200, 169}), 0) << page;
    }
}

}  // namespace
}  // namespace ts::forms
