/*
 * Checks the copying of widgets to other pages, the icon of a push button and the reading of a
 * page's /Annots. Most tests open the PDF from three_pages, run one operation and compare the
 * stored objects as text, so key order and spacing are part of what they expect. New object
 * numbers are read back from the form or the stored text and not fixed in the tests.
 */
#include "forms/widget_copies.hpp"

#include <gtest/gtest.h>

#include "cos/stream.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/page_form.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

// Three pages (3, 4, 5); the push button "Go" is one object with its
// widget, with a click action, widget triggers and a keystroke script; the
// check box "C" has a widget of its own on page 3 that is on.
testing::FormPdf three_pages() {
    testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    // The pages cover three forms of /Annots: a direct array here, a reference to array object 20
    // on the next page, and no entry on the last.
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 12 0 "
               "R] >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 20 0 R >>");
    pdf.object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    pdf.object(20, "[]");
    // /AA holds one trigger of each kind: /K has to stay with the field and /U has to move to the
    // widget when the two are split.
    pdf.object(10,
               "<< /FT /Btn /Ff 65536 /T (Go) /Type /Annot /Subtype /Widget /Rect [10 10 60 "
               "30] /P 3 0 R /F 4 /MK << /CA (Go) >> /StructParent 7 /A << /S /Named /N "
               "/NextPage >> /AA << /K << /S /JavaScript /JS (k) >> /U << /S /JavaScript /JS "
               "(u) >> >> >>");
    pdf.object(11, "<< /FT /Btn /T (C) /V /Yes /Kids [12 0 R] >>");
    pdf.object(12,
               "<< /Type /Annot /Subtype /Widget /Parent 11 0 R /P 3 0 R /Rect [10 50 24 "
               "64] /AS /Yes /StructParent 8 /AP << /N << /Yes 13 0 R /Off 13 0 R >> >> >>");
    pdf.stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");
    return pdf;
}

TEST(DuplicateField, SplitsAMergedFieldAndCopiesItsWidget) {
    cos::Document document = three_pages().open();
    // Page 0 already has the button's widget, so three requested pages give two copies, in the
    // order 1, 2.
    auto copies = duplicate_field_to_pages(document, "Go", {1, 2, 0});
    ASSERT_TRUE(copies) << copies.error().message();
    EXPECT_EQ(*copies, 2u);

    // The form is read anew, because the split and the copies have changed which objects are the
    // field's widgets.
    const FormFields form = read_form_fields(document);
    const FormField& go = form.fields[0];
    ASSERT_EQ(go.widgets.size(), 3u);
    const std::uint32_t split = go.widgets[0].object.number;
    // The field keeps its own keys; the keystroke script stays with it.
    EXPECT_EQ(testing::stored_spaced(document, 10),
              fmt::format("<< /FT /Btn /Ff 65536 /T (Go) /AA << /K << /S /JavaScript /JS (k) >> "
                          ">> /Kids [{} 0 R {} 0 R {} 0 R] >>",
                          split, go.widgets[1].object.number, go.widgets[2].object.number));
    // The widget keys in their order, then the widget's triggers and
    // /Parent; regeneration adds /AP last.
    const std::string widget = testing::stored_spaced(document, split);
    // Just the start is compared: what follows /N depends on the drawn appearance. /MK comes
    // before /F although the merged object had them the other way round, as the split follows its
    // own key list.
    EXPECT_TRUE(widget.starts_with(
        "<< /Type /Annot /Subtype /Widget /Rect [10 10 60 30] /P 3 0 R /MK << /CA (Go) >> /F 4 "
        "/StructParent 7 /A << /S /Named /N /NextPage >> /AA << /U << /S /JavaScript /JS (u) >> "
        ">> /Parent 10 0 R /AP << /N "))
        << widget;
    // Page 3 lists the new widget in the field's place; page 4's array
    // object and page 5's new array hold the copies.
    EXPECT_EQ(testing::spaced(testing::stored_entry(document, 3, "Annots")),
              fmt::format("[{} 0 R 12 0 R]", split));
    EXPECT_EQ(testing::stored_spaced(document, 20),
              fmt::format("[{} 0 R]", go.widgets[1].object.number));
    EXPECT_EQ(testing::spaced(testing::stored_entry(document, 5, "Annots")),
              fmt::format("[{} 0 R]", go.widgets[2].object.number));
    EXPECT_EQ(go.widgets[1].page, 1u);
    EXPECT_EQ(go.widgets[2].page, 2u);
    // The copies must lose /StructParent, which belongs to the first widget, but keep the click
    // action and the rectangle, or they would not act and look like the original.
    for (const FieldWidget& copy : {go.widgets[1], go.widgets[2]}) {
        const std::string text = testing::stored_spaced(document, copy.object.number);
        EXPECT_EQ(text.find("/StructParent"), std::string::npos) << text;
        EXPECT_NE(text.find("/A << /S /Named /N /NextPage >>"), std::string::npos) << text;
        EXPECT_EQ(copy.rect, (std::array<double, 4>{10, 10, 60, 30}));
    }
}

TEST(DuplicateField, CopiesKeepTheStateOfTheFirstWidget) {
    cos::Document document = three_pages().open();
    // This field already has a widget object of its own, so nothing is split and widget 12 stays
    // the first kid.
    auto copies = duplicate_field_to_pages(document, "C", {2});
    ASSERT_TRUE(copies);
    EXPECT_EQ(*copies, 1u);
    // The field is copied out, since the form it is read from is a temporary that ends with this
    // statement.
    const FormField c = read_form_fields(document).fields[1];
    ASSERT_EQ(c.widgets.size(), 2u);
    EXPECT_EQ(c.widgets[1].appearance_state, "Yes");
    EXPECT_EQ(testing::spaced(testing::stored_entry(document, 11, "Kids")),
              fmt::format("[12 0 R {} 0 R]", c.widgets[1].object.number));
}

TEST(DuplicateField, RefusalsAndNoCopiesWriteNothing) {
    struct Case {
        std::string name;
        std::vector<std::uint64_t> pages;
        std::string message;  // empty: 0 copies
    };
    // The first case would need a split if it made a copy, so it shows that the check for targets
    // comes earlier. In the third, page 1 is valid and page 3 is not, and still nothing may be
    // written for page 1.
    const Case cases[] = {
        {"Go", {0}, ""},
        {"C", {0, 0}, ""},
        {"Go", {1, 3}, "page 4 does not exist"},
        {"Nobody", {1}, "there is no field named Nobody"},
    };
    for (const Case& c : cases) {
        cos::Document document = three_pages().open();
        auto copies = duplicate_field_to_pages(document, c.name, c.pages);
        if (c.message.empty()) {
            ASSERT_TRUE(copies);
            EXPECT_EQ(*copies, 0u);
        } else {
            ASSERT_FALSE(copies);
            EXPECT_EQ(copies.error().message(), c.message);
        }
        EXPECT_TRUE(document.changed_objects.empty()) << c.name;
    }
    testing::PageForm bare;
    bare.fields = "10 0 R";
    // This field has neither /Kids nor widget keys, so there is nothing to copy from, and the call
    // is refused even though page 0 exists.
    bare.objects = {{10, "<< /FT /Tx /T (Lonely) >>"}};
    cos::Document document = bare.open();
    auto refused = duplicate_field_to_pages(document, "Lonely", {0});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Lonely has no widget");
}

TEST(SetButtonImage, IconFormAndIconOnlyUnlessSet) {
    cos::Document document = three_pages().open();
    // Object 40 is not defined in this PDF; the call stores the reference as given. The size 0 by
    // 0 has to come out as a box and matrix of 1 by 1.
    ASSERT_TRUE(set_button_image(document, "Go", {40, 0}, 0, 0));
    // Setting an icon does not split the field, so /MK is still found in object 10.
    const std::string mk = testing::spaced(testing::stored_entry(document, 10, "MK"));
    ASSERT_TRUE(mk.starts_with("<< /CA (Go) /I ")) << mk;
    EXPECT_TRUE(mk.ends_with(" 0 R /TP 1 >>")) << mk;
    // stoul stops at the first character that is no digit, so from "41 0 R /TP 1 >>" it would take
    // 41, the number of the icon object.
    const std::uint32_t icon = std::stoul(mk.substr(std::string("<< /CA (Go) /I ").size()));
    const cos::SharedObject stored = cos::get_object(document, icon);
    ASSERT_TRUE(stored->as_stream());
    const std::string icon_text = testing::spaced(testing::object_text(*stored));
    EXPECT_TRUE(
        icon_text.starts_with("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources "
                              "<< /XObject << /Im0 40 0 R >> >> /Filter /FlateDecode"))
        << icon_text;
    // The second argument caps the decoded size at 1 << 20 = 1048576 bytes, far more than this
    // short content needs.
    const auto content = cos::decode_stream(*stored->as_stream(), 1 << 20);
    ASSERT_TRUE(content);
    EXPECT_EQ(std::string(content->begin(), content->end()), "q 1 0 0 1 0 0 cm /Im0 Do Q");

    // An existing /TP stays.
    testing::PageForm form;
    form.fields = "10 0 R";
    form.annots = "10 0 R";
    form.objects = {
        {10, testing::merged_widget("B", "0 0 40 20", "/FT /Btn /Ff 65536 /MK << /TP 0 >>")}};
    cos::Document kept = form.open();
    ASSERT_TRUE(set_button_image(kept, "B", {40, 0}, 30, 20));
    // The icon reference has to be the last entry: a second /TP or a rewritten one would follow it
    // or change the start checked next.
    EXPECT_TRUE(testing::spaced(testing::stored_entry(kept, 10, "MK")).ends_with(" 0 R >>"));
    EXPECT_TRUE(testing::spaced(testing::stored_entry(kept, 10, "MK")).starts_with("<< /TP 0 /I "));

    // C is a check box, and the kind is tested before any object is made.
    auto refused = set_button_image(document, "C", {40, 0}, 1, 1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "C is not a button or image field");
}

TEST(PageAnnotsEntry, CopiesTheValue) {
    cos::Dictionary page;
    EXPECT_EQ(page_annots_entry(page), std::nullopt);
    cos::dict_set(page, "Annots", cos::Object(cos::Reference{20, 0}));
    ASSERT_TRUE(page_annots_entry(page));
    // The dictionary stands alone, with no document to look in, so the reference has to come back
    // unresolved.
    EXPECT_EQ(*page_annots_entry(page)->as_ref(), (cos::Reference{20, 0}));
}

}  // namespace
}  // namespace ts::forms
