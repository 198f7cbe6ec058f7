/*
 * Runs the deletions on a small form built in memory and checks them from two sides: the stored
 * text of the arrays that should shrink, and the field names a fresh read gives. Most tests start
 * from two_kids_form, where object 3 is the page, object 1 the catalog and object 10 the parent of
 * two kids. Batch deletion is checked by comparing it with single deletions on a second copy.
 */
#include "forms/field_deletion.hpp"

#include <gtest/gtest.h>

#include "forms/field_tree.hpp"
#include "forms/testing/page_form.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::PageForm;
using testing::stored_entry;

// Reads the form again on each call, so the result reflects the document as changed so far.
std::vector<std::string> names(const cos::Document& document) {
    std::vector<std::string> found;
    for (const FormField& field : read_form_fields(document).fields) found.push_back(field.name);
    return found;
}

// Text1 (with /FT on the parent) holds Text1.0 and Text1.1; Solo is a merged
// top-level field; a link sits between the widgets.
PageForm two_kids_form() {
    PageForm form;
    form.fields = "10 0 R 13 0 R";
    form.annots = "11 0 R 20 0 R 12 0 R 13 0 R";
    form.objects = {
        {10, "<< /FT /Tx /T (Text1) /Kids [11 0 R 12 0 R] >>"},
        {11, "<< /Type /Annot /Subtype /Widget /T (0) /Parent 10 0 R /Rect [0 0 50 20] >>"},
        {12, "<< /Type /Annot /Subtype /Widget /T (1) /Parent 10 0 R /Rect [0 30 50 50] >>"},
        {13, testing::merged_widget("Solo", "60 0 110 20", "/FT /Tx")},
        {20, "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] >>"},
    };
    return form;
}

// Object 13 is both field and widget, so one deletion has to take the same reference out of
// /Annots and out of /Fields, leaving the link 20 and the form's /DA alone.
TEST(DeleteField, UnlinksWidgetsAndField) {
    cos::Document document = two_kids_form().open();
    ASSERT_TRUE(delete_field(document, "Solo"));
    EXPECT_EQ(stored_entry(document, 3, "Annots"), "[11 0 R 20 0 R 12 0 R]");
    EXPECT_EQ(stored_entry(document, 1, "AcroForm"), "<</Fields [10 0 R]/DA (/Helv 0 Tf 0 g)>>");
    EXPECT_EQ(names(document), (std::vector<std::string>{"Text1.0", "Text1.1"}));

    // The name is no longer found once the field is unlinked, so a second deletion reports an
    // error instead of succeeding quietly.
    const auto missing = delete_field(document, "Solo");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "there is no field named Solo");
}

TEST(DeleteField, EmptiedParentLeavesTheTreeToo) {
    cos::Document document = two_kids_form().open();
    ASSERT_TRUE(delete_field(document, "Text1.0"));
    // One kid remains, so Text1 must stay in the tree at this point; only the next deletion
    // empties it.
    EXPECT_EQ(stored_entry(document, 10, "Kids"), "[12 0 R]");
    ASSERT_TRUE(delete_field(document, "Text1.1"));
    // Without the unlinking, Text1 would read back as a widgetless field.
    EXPECT_EQ(names(document), std::vector<std::string>{"Solo"});
    EXPECT_EQ(stored_entry(document, 10, "Kids"), "[]");
    EXPECT_EQ(stored_entry(document, 3, "Annots"), "[20 0 R 13 0 R]");
}

// The first case mixes an unknown name, a repeated name and both kids of one parent, so the parent
// empties within a single batch. The empty list must succeed and change nothing.
TEST(DeleteFields, LeavesWhatDeletingOneAfterAnotherLeaves) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> deleted;
    };
    const std::vector<Case> cases = {
        {{"Text1.1", "missing", "Solo", "Text1.1", "Text1.0"}, {"Text1.1", "Solo", "Text1.0"}},
        {{"Text1.0"}, {"Text1.0"}},
        {{"Solo", "Text1.1"}, {"Solo", "Text1.1"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // The cases have 5, 1, 2 and 0 names, so the count alone tells which one failed.
        SCOPED_TRACE(c.names.size());
        cos::Document batch = two_kids_form().open();
        const auto deleted = delete_fields(batch, c.names);
        ASSERT_TRUE(deleted.has_value());
        EXPECT_EQ(*deleted, c.deleted);
        cos::Document sequential = two_kids_form().open();
        for (const std::string& name : c.deleted) ASSERT_TRUE(delete_field(sequential, name));
        EXPECT_EQ(names(batch), names(sequential));
        // Equal names could hide leftover references, so the stored arrays are compared as well.
        for (const auto& [number, key] : std::vector<std::pair<std::uint32_t, std::string>>{
                 {3, "Annots"}, {1, "AcroForm"}, {10, "Kids"}}) {
            EXPECT_EQ(stored_entry(batch, number, key), stored_entry(sequential, number, key))
                << number << " " << key;
        }
    }
}

// With /Annots held in object 30, the new array must be written there and page 3 must stay
// unchanged. The entry 13 1 R shares only the object number with the field, so it has to survive.
TEST(DeleteField, AnnotsArrayObjectAndOtherGenerations) {
    PageForm form = two_kids_form();
    form.objects.push_back({30, "[11 0 R 12 0 R 13 1 R 13 0 R]"});
    testing::FormPdf pdf = form.pdf();
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 30 0 R >>");
    cos::Document document = pdf.open();
    ASSERT_TRUE(delete_field(document, "Solo"));
    EXPECT_EQ(testing::object_text(*cos::get_object(document, 30)), "[11 0 R 12 0 R 13 1 R]");
    EXPECT_FALSE(document.changed_objects.contains(3));
}

// Object 13 has no /Kids, and the call still stores an empty array under that key.
TEST(RemoveReferenceFromArray, MissingArrayBecomesEmpty) {
    cos::Document document = two_kids_form().open();
    ASSERT_TRUE(remove_reference_from_array(document, {13, 0}, {13, 0}, "Kids"));
    EXPECT_EQ(stored_entry(document, 13, "Kids"), "[]");
}

}  // namespace
}  // namespace ts::forms
