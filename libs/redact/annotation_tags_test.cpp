/*
 * Checks on small documents built in memory which annotations leave the page for a given set of
 * kinds, and that the structure tree drops its references to removed ones. The page tests open a
 * list of ten annotations stored as objects and three written in place, sanitize it, and read the
 * list back from the changed document. The tag tests do not sanitize first: they hand the cleaning
 * function a set of removed ids, so each step is judged alone. Every run opens a fresh document,
 * since both functions change the one they are given.
 */
#include "redact/annotation_tags.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/interpreter_run.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using Kind = HiddenInfoKind;

// Collects the pages anew on each call, so it shows the state after a change. Numbers come in list
// order, so a comparison catches a changed order too.
std::vector<std::int64_t> listed_tags(const cos::Document& document, std::size_t page) {
    std::vector<std::int64_t> numbers;
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    for (const cos::Object& element : page_annotations(document, entry.dict)) {
        numbers.push_back(element.as_ref() ? std::int64_t{element.as_ref()->number} : -1);
    }
    return numbers;
}

// Object 22 has no subtype. The pop-ups 27 and 28 belong to the note 20 and the link 25, so a case
// can show one going while the other stays.
cos::Document annotated() {
    return testing::open_annotated(
        {"[20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R 26 0 R 27 0 R 28 0 R 29 0 R "
         "<< /Subtype /Text >> << /Subtype /Link /A << /S /URI /URI (http://secret) >> >> "
         "<< /Subtype /Widget /AA << >> /A << /S /JavaScript >> >>]"},
        {{20, "<< /Subtype /Text /AA << >> >>"},
         {21, "<< /Subtype /Highlight >>"},
         {22, "<< >>"},
         {23, "<< /Subtype /Redact >>"},
         {24, "<< /Subtype /FileAttachment >>"},
         {25, "<< /Subtype /Link /A << /S /URI >> >>"},
         {26, "<< /Subtype /Widget /A << /S /JavaScript >> >>"},
         {27, "<< /Subtype /Popup /Parent 20 0 R >>"},
         {28, "<< /Subtype /Popup /Parent 25 0 R >>"},
         {29, "<< /Subtype /Screen /A << /S /Rendition >> >>"}});
}

TEST(SanitizePages, RemovesWhatTheKindsSelectWithTheirPopUps) {
    struct Case {
        std::string name;
        std::vector<Kind> kinds;
        std::vector<std::int64_t> kept;
    };
    // Comments take 20, 21, the untyped 22 and the in-place note, and with 20 its pop-up 27; the
    // mark 23 stays. Links take 25, its pop-up 28 and the in-place link, but neither widget.
    const std::vector<Case> cases = {
        // -1 stands for an annotation written in place: the last three are
        // a note, a link and a widget, judged as those stored as objects.
        {"comments", {Kind::CommentsAndMarkups}, {23, 24, 25, 26, 28, 29, -1, -1}},
        {"attachments", {Kind::FileAttachments}, {20, 21, 22, 23, 25, 26, 27, 28, 29, -1, -1, -1}},
        {"links", {Kind::LinksActionsJavaScripts}, {20, 21, 22, 23, 24, 26, 27, 29, -1, -1}},
        {"nothing asked", {}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = annotated();
        ASSERT_TRUE(sanitize_pages(document, c.kinds).has_value());
        EXPECT_EQ(listed_tags(document, 0), c.kept);
        // Holds for the case without kinds too, where the list itself stays the same.
        EXPECT_TRUE(document.changed_objects.contains(3));
    }
}

TEST(SanitizePages, LinksAndActionsStripActionsAndPageKeys) {
    cos::Document document = annotated();
    ASSERT_TRUE(
        sanitize_pages(document, std::vector{Kind::LinksActionsJavaScripts, Kind::PrivateData})
            .has_value());
    const auto has = [&](std::uint32_t number, std::string_view key) {
        return cos::dict_contains(*dictionary_of(*cos::get_object(document, number)), key);
    };
    EXPECT_FALSE(has(20, "AA"));
    EXPECT_FALSE(has(26, "A"));
    // The screen annotation keeps its rendition action, while the widget 26 loses its script.
    EXPECT_TRUE(has(29, "A"));
    // Ten were listed by reference; the link 25 and its pop-up 28 are gone, which leaves 8.
    // Annotations written in place have no id to count.
    EXPECT_EQ(annotation_ids_on_pages(document).size(), 8u);
    // The widget written in place loses its actions in the page's array.
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const cos::Object widget = page_annotations(document, page.dict).back();
    ASSERT_NE(widget.as_dict(), nullptr);
    EXPECT_FALSE(cos::dict_contains(*widget.as_dict(), "A"));
    EXPECT_FALSE(cos::dict_contains(*widget.as_dict(), "AA"));
}

// Page 3 lists link 20; the tag tree 40 holds elements 41 to 43.
cos::Document tagged(std::string elements_in_place = "") {
    // Element 41 holds its reference as a single dictionary, element 42 in an array through object
    // 44, so both forms of /K are met.
    return testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 40 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Annots [20 0 R] >>"},
         {20, "<< /Subtype /Link >>"},
         {40, "<< /Type /StructTreeRoot /K [41 0 R 42 0 R " + elements_in_place + "] >>"},
         {41,
          "<< /S /Link /K << /Type /OBJR /Obj 20 0 R >> /Alt (a) /ActualText (b) /T (t) /E (e) >>"},
         {42, "<< /S /Link /K [44 0 R 3] /Alt (a) >>"},
         {44, "<< /Type /OBJR /Obj 20 0 R >>"}});
}

TEST(CleanTagsOfRemovedAnnotations, DropsReferencesAndEmptiedTexts) {
    cos::Document document = tagged();
    const ObjectIdSet removed{{20, 0}};
    ASSERT_TRUE(clean_tags_of_removed_annotations(document, removed).has_value());
    const auto expect = [&](std::uint32_t number, std::string_view text) {
        EXPECT_TRUE(cos::objects_equal(*cos::get_object(document, number),
                                       testing::parse_text_object(text)))
            << cos::testing::written(*cos::get_object(document, number));
    };
    // The reference was all that 41 held, so /K and its four texts go. 42 still holds the 3, so
    // its /Alt stays.
    expect(41, "<< /S /Link >>");
    expect(42, "<< /S /Link /K [3] /Alt (a) >>");
}

TEST(CleanTagsOfRemovedAnnotations, RefusesAnElementWrittenInPlace) {
    // This element stands directly in the root's /K and has no object number of its own. One such
    // element makes the call return an error.
    cos::Document document = tagged("<< /S /Link /K << /Type /OBJR /Obj 20 0 R >> >>");
    const auto cleaned = clean_tags_of_removed_annotations(document, ObjectIdSet{{20, 0}});
    ASSERT_FALSE(cleaned.has_value());
    EXPECT_EQ(cleaned.error(), RedactError(RedactError::TagsNotCleanable{}));
}

}  // namespace
}  // namespace ts::redact
