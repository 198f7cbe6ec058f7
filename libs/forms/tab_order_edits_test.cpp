/*
 * Each test builds a small one-page PDF from text, opens it, runs a tab order edit and compares
 * the stored /Annots and /Tabs with the text the writer would produce. Object numbers matter here:
 * the page is object 3, and the digits in an expected array are the annotation objects in their
 * new order. A missing entry reads as "-", so that text stands for a removed /Tabs. Refused calls
 * are checked by their full message.
 */
#include "forms/tab_order_edits.hpp"

#include <gtest/gtest.h>

#include "forms/testing/page_form.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::PageForm;
using testing::stored_entry;

std::string tab_widget(std::string_view name, std::string_view rect) {
    return testing::merged_widget(name, rect, "/FT /Tx");
}

// /Annots [Link1 W_A Note1 W_B], A above B.
PageForm link_note_form() {
    // The link and the note belong to no field. They stand before and between the widgets so that
    // a move shows whether other annotations keep their places.
    PageForm form;
    form.fields = "11 0 R 13 0 R";
    form.annots = "10 0 R 11 0 R 12 0 R 13 0 R";
    form.page_extra = "/Tabs /R";
    form.objects = {
        {10, "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] >>"},
        {11, tab_widget("A", "10 150 60 170")},
        {12, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] >>"},
        {13, tab_widget("B", "10 100 60 120")},
    };
    return form;
}

TEST(MoveFieldInTabOrder, SwapsWidgetSlotsAndDropsTabs) {
    cos::Document document = link_note_form().open();
    // A holds slot 1 and B slot 3, counted from 0. The swap puts 13 in slot 1 and 11 in slot 3,
    // while 10 and 12 stay where they were.
    ASSERT_TRUE(move_field_in_tab_order(document, "B", true));
    EXPECT_EQ(stored_entry(document, 3, "Annots"), "[10 0 R 13 0 R 12 0 R 11 0 R]");
    EXPECT_EQ(stored_entry(document, 3, "Tabs"), "-");

    // Already first (or last): nothing changes, /Tabs stays.
    cos::Document untouched = link_note_form().open();
    ASSERT_TRUE(move_field_in_tab_order(untouched, "A", true));
    ASSERT_TRUE(move_field_in_tab_order(untouched, "B", false));
    // A move past either end succeeds without marking any object as changed, so saving has nothing
    // to write for it.
    EXPECT_TRUE(untouched.changed_objects.empty());

    const auto missing = move_field_in_tab_order(untouched, "Z", true);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "there is no field named Z");
}

TEST(MoveFieldInTabOrder, SameNamedFieldsStayApart) {
    // Two fields named A (objects 11 and 12) and B: moving B earlier must keep
    // both A widgets on the page.
    PageForm form;
    form.fields = "11 0 R 12 0 R 13 0 R";
    form.annots = "11 0 R 12 0 R 13 0 R";
    form.objects = {
        {11, tab_widget("A", "10 150 60 170")},
        {12, tab_widget("A", "10 120 60 140")},
        {13, tab_widget("B", "10 90 60 110")},
    };
    cos::Document document = form.open();
    // B trades places with its nearest neighbour, object 12, and passes only that one of the two A
    // fields.
    ASSERT_TRUE(move_field_in_tab_order(document, "B", true));
    EXPECT_EQ(stored_entry(document, 3, "Annots"), "[11 0 R 13 0 R 12 0 R]");
}

TEST(MoveFieldInTabOrder, FieldMovesAsABlockAndAnnotsObjectIsRewritten) {
    PageForm form;
    form.fields = "11 0 R 14 0 R";
    form.annots = "";
    form.page_extra = "";
    form.objects = {
        {11, tab_widget("A", "10 150 60 170")},
        {14, "<< /FT /Tx /T (B) /Kids [15 0 R 16 0 R] >>"},
        {15, "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /Rect [10 100 60 120] >>"},
        {16, "<< /Type /Annot /Subtype /Widget /Parent 14 0 R /Rect [10 70 60 90] >>"},
        {20, "[11 0 R 15 0 R 16 0 R]"},
    };
    testing::FormPdf pdf = form.pdf();
    // Here /Annots is a reference to object 20. The edit must land in that object, and the page
    // must go on pointing to it.
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 20 0 R >>");
    cos::Document document = pdf.open();
    ASSERT_TRUE(move_field_in_tab_order(document, "B", true));
    // Three slots are shared by one widget of A and two of B. B's pair takes the first two in its
    // own order, and A gets the last.
    EXPECT_EQ(testing::object_text(*cos::get_object(document, 20)), "[15 0 R 16 0 R 11 0 R]");
    EXPECT_EQ(stored_entry(document, 3, "Annots"), "20 0 R");
}

TEST(MoveFieldInTabOrder, FieldOffEveryPage) {
    PageForm form;
    form.fields = "11 0 R";
    // The page's /Annots is empty, so the field exists but has no place in a tab order to move
    // from.
    form.objects = {{11, "<< /FT /Tx /T (Lost) /Rect [0 0 10 10] >>"}};
    cos::Document document = form.open();
    const auto refused = move_field_in_tab_order(document, "Lost", true);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "Lost is not on a page");
}

TEST(SetPagesTabOrder, OrdersAndMissingPages) {
    PageForm form = link_note_form();
    // The byte 9 names no order and acts as Rows.
    const std::vector<std::pair<TabOrder, std::string>> cases = {
        {TabOrder::Rows, "/R"},       {TabOrder::Columns, "/C"},      {TabOrder::Structure, "/S"},
        {TabOrder::Unspecified, "-"}, {tab_order_from_byte(9), "/R"},
    };
    for (const auto& [order, expected] : cases) {
        cos::Document document = form.open();
        const std::uint64_t pages[] = {0};
        ASSERT_TRUE(set_pages_tab_order(document, pages, order));
        EXPECT_EQ(stored_entry(document, 3, "Tabs"), expected);
    }
    cos::Document document = form.open();
    // Indexes count from 0 and messages from 1, so index 7 is reported as page 8. Page 0 comes
    // first and keeps its new /C although the call fails.
    const std::uint64_t pages[] = {0, 7};
    const auto refused = set_pages_tab_order(document, pages, TabOrder::Columns);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "page 8 does not exist");
    EXPECT_EQ(stored_entry(document, 3, "Tabs"), "/C");
}

}  // namespace
}  // namespace ts::forms
