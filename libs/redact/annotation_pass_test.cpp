/*
 * Runs the annotation pass on small hand-written PDFs and compares the remaining /Annots, the
 * report's counts and the collected field names with fixed expectations. In the files from
 * open_annotated the first page is object 3 and the annotations are numbered from 20. group_of
 * supplies the marks that count as applied, kMark supplies the area they cover, and listed reads
 * the result back in array order. The last test leaves the page pass out and checks the widget
 * index and the deletion of fields by name.
 */
#include "redact/annotation_pass.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "forms/field_tree.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using Numbers = std::vector<std::uint32_t>;

// The same square as the /Rect of the Redact annotations below. The pass takes the area from here
// and only the identity of the marks from the group.
const std::vector<cos::Rect> kMark = {{100, 100, 200, 200}};

// The object numbers of a page's /Annots, -1 for a direct dictionary.
std::vector<std::int64_t> listed(const cos::Document& document, std::size_t page) {
    std::vector<std::int64_t> numbers;
    // `at` throws for a page index past the end, so a wrong index fails the test instead of
    // reading beyond the list.
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    for (const cos::Object& element : page_annotations(document, entry.dict)) {
        numbers.push_back(element.as_ref() ? std::int64_t{element.as_ref()->number} : -1);
    }
    return numbers;
}

// Treats every mark found on the page as applied; a test that wants a pending one takes it out of
// the group afterwards.
PageGroup group_of(const cos::Document& document, std::uint64_t page) {
    PageGroup group{page, {}};
    for (RedactionMark& mark : read_redaction_marks(document)) {
        if (mark.page == page) group.marks.push_back(std::move(mark));
    }
    return group;
}

// Objects 21, 23, 30 and 31 overlap the mark, while 22 only touches it at x = 200. Object 27
// answers 23 and 28 answers 27, so both go although they lie far away. Pop-up 24 follows its
// parent 23, but pop-up 25 stays even under the mark because its parent 26 stays.
TEST(AnnotationPass, RemovesWhatOverlapsRepliesAndPopUps) {
    // The reply to the reply is listed before the reply it answers.
    cos::Document document = testing::open_annotated(
        {"[20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 26 0 R 28 0 R 27 0 R 29 0 R 30 0 R 31 0 R "
         "<< /Subtype /Square /Rect [100 100 200 200] >> "
         "<< /Subtype /Text /IRT 23 0 R /Rect [600 600 610 610] >> "
         "<< /Subtype /Popup /Parent 23 0 R /Rect [0 0 1 1] >> "
         "<< /Subtype /Text /Rect [600 600 610 610] >>]"},
        {{20, "<< /Subtype /Redact /Rect [100 100 200 200] >>"},
         {21, "<< /Subtype /Link /Rect [150 150 250 250] >>"},  // half inside
         {22, "<< /Subtype /Link /Rect [200 100 300 200] >>"},  // touches the edge
         {23, "<< /Subtype /Text /Rect [120 120 130 130] >>"},  // comment under the mark
         {24, "<< /Subtype /Popup /Parent 23 0 R /Rect [400 400 500 500] >>"},
         {25, "<< /Subtype /Popup /Parent 26 0 R /Rect [110 110 190 190] >>"},
         {26, "<< /Subtype /Text /Rect [400 600 420 620] >>"},  // comment outside
         {27, "<< /Subtype /Text /IRT 23 0 R /Rect [500 700 510 710] >>"},
         {28, "<< /Subtype /Text /IRT 27 0 R /Rect [520 700 530 710] >>"},
         {29, "<< /Subtype /Redact /Rect [100 100 200 200] >>"},  // not applied
         {30, "<< /Subtype /Widget /Rect [150 150 160 160] >>"},
         {31, "<< /Subtype /Widget /Rect [160 160 170 170] >>"}});
    PageGroup group = group_of(document, 0);
    // Mark 29 covers the same square as the applied one, so its survival shows that overlap alone
    // never removes a Redact annotation.
    group.marks.pop_back();  // mark 29 stays pending
    // Listed in another order than /Annots, and with widget 30 twice. The expected names show that
    // its first entry, "box", wins and that fields are collected in /Annots order, 30 before 31.
    const FieldWidgetIndex widgets = {{{31, 0}, "other"}, {{30, 0}, "box"}, {{30, 0}, "twin"}};
    FieldsToDelete fields;
    // Stands for a field collected on an earlier page: the pass must add to the list and not start
    // it again.
    fields.add("earlier");
    RedactionReport report;
    ASSERT_TRUE(
        remove_annotations_under_marks(document, {3, 0}, group, kMark, widgets, fields, report)
            .has_value());
    // Annotations written in place go by the same rules: the Square under the
    // mark, the reply to 23 and the pop-up of 23; the note outside stays.
    EXPECT_EQ(listed(document, 0), (std::vector<std::int64_t>{22, 25, 26, 29, -1}));
    // The applied mark 20, the two removed pop-ups and the widgets 30 and 31 leave the page
    // without being counted here.
    EXPECT_EQ(report.annotations_removed, 6u);  // 21, 23, 27, 28, the Square, the reply
    EXPECT_EQ(fields.names, (std::vector<std::string>{"earlier", "box", "other"}));
}

TEST(AnnotationPass, WritesThePageEvenWhenNothingGoes) {
    struct Case {
        std::string name;
        std::string annots;
        bool keeps_annots;
    };
    // In the first case the mark and the link under it are the whole array, so the key itself must
    // go. In the last, object 40 holds the array and link 22 lies outside the mark.
    const std::vector<Case> cases = {
        {"every annotation removed", "[20 0 R 21 0 R]", false},
        {"no annotations", "", false},
        {"indirect array kept", "40 0 R", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = testing::open_annotated(
            {c.annots}, {{20, "<< /Subtype /Redact /Rect [100 100 200 200] >>"},
                         {21, "<< /Subtype /Link /Rect [100 100 200 200] >>"},
                         {22, "<< /Subtype /Link /Rect [0 0 10 10] >>"},
                         {40, "[22 0 R]"}});
        FieldsToDelete fields;
        RedactionReport report;
        ASSERT_TRUE(remove_annotations_under_marks(document, {3, 0}, group_of(document, 0), kMark,
                                                   {}, fields, report)
                        .has_value());
        // Copied, because the object returned by get_object may be gone after this statement.
        const cos::Dictionary page = *dictionary_of(*cos::get_object(document, 3));
        EXPECT_EQ(cos::dict_contains(page, "Annots"), c.keeps_annots);
        if (c.keeps_annots) {
            // The value is looked at without resolving it, so this passes only if the page now
            // holds the array itself and no longer the reference to object 40.
            EXPECT_NE(cos::dict_get(page, "Annots")->as_array(), nullptr);
        }
        // The page must count as changed in every case, also when no annotation was removed.
        EXPECT_TRUE(document.changed_objects.contains(3));
    }
}

// Positions count all entries of /Annots, so skipping the widget at position 1 leaves a gap: the
// links are at 0, 2 and 3. Position 2 has no /Subtype and position 3 is written in place, and both
// still count as replies. Position 4 has a string for its target and gives no link.
TEST(ReplyLinks, ListsRepliesInOrderButNeverWidgets) {
    cos::Document document =
        testing::open_annotated({"[20 0 R 21 0 R 22 0 R << /IRT 20 0 R >> 23 0 R]"},
                                {{20, "<< /Subtype /Text /IRT 21 0 R >>"},
                                 {21, "<< /Subtype /Widget /IRT 20 0 R >>"},
                                 {22, "<< /IRT 20 0 R >>"},
                                 {23, "<< /Subtype /Text /IRT (not a reference) >>"}});
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    EXPECT_EQ(reply_links(read_page_annotations(document, page.dict)),
              (std::vector<ReplyLink>{{0, {21, 0}}, {2, {20, 0}}, {3, {20, 0}}}));
}

// One field has a widget on each of two pages, so deleting it by name must reach both.
TEST(FieldDeletion, DeletesEachCollectedFieldWithAllItsWidgets) {
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [40 0 R] >> >>"},
         {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [41 0 R] >>"},
         {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [42 0 R] >>"},
         {40, "<< /FT /Btn /T (box) /Kids [41 0 R 42 0 R] >>"},
         {41, "<< /Subtype /Widget /Parent 40 0 R /Rect [0 0 10 10] >>"},
         {42, "<< /Subtype /Widget /Parent 40 0 R /Rect [0 0 10 10] >>"}});
    const FieldWidgetIndex index = field_widget_index(forms::read_form_fields(document));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].field, "box");
    RedactionReport report;
    // A name without a field and a repeated name must neither fail the call nor raise the count
    // above one.
    const std::vector<std::string> names{"box", "gone already", "box"};
    ASSERT_TRUE(delete_collected_fields(document, names, report).has_value());
    EXPECT_EQ(report.fields_removed, 1u);
    EXPECT_TRUE(forms::read_form_fields(document).fields.empty());
    // No page pass has run here, so the widgets can only have left /Annots through the field
    // deletion.
    EXPECT_TRUE(listed(document, 0).empty());
    EXPECT_TRUE(listed(document, 1).empty());
}

}  // namespace
}  // namespace ts::redact
