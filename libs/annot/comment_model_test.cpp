/*
 * Tests the page list, the lookup and writing of annotations, and the small value readers on tiny
 * documents built in memory. document_text gives the pages object numbers from 3 on and numbers
 * the further objects after them, which is where the literal numbers in the tests come from.
 * from_text is used where the catalog or page tree itself must be unusual. Tests that write then
 * read the same document back to see which objects changed.
 */
#include "annot/comment_model.hpp"

#include <gtest/gtest.h>

#include "annot/testing/annot_fixtures.hpp"
#include "cos/page_tree.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The bodies become objects 1, 2, 3 and so on in the order given, so references inside them must
// count that way. After the loop `number` is one past the last object, which is the value /Size
// needs: three bodies give /Size 4.
cos::Document from_text(std::string body_root, std::vector<std::string> objects) {
    cos::testing::PdfBuilder pdf;
    std::uint32_t number = 1;
    for (const std::string& body : objects) pdf.object(number++, body);
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} {}", number, body_root)));
    return open_document(pdf.str());
}

// Both catalogs have a /Pages entry, but neither holds a reference, so the error is the one for a
// document without a page tree.
TEST(PageObjectIds, NeedsAPageTreeReference) {
    const auto direct_pages =
        from_text("/Root 1 0 R", {"<< /Type /Catalog /Pages << /Type /Pages /Kids [] >> >>"});
    const auto not_a_reference = from_text("/Root 1 0 R", {"<< /Type /Catalog /Pages 5 >>"});
    for (const cos::Document* document : {&direct_pages, &not_a_reference}) {
        const auto ids = page_object_ids(*document);
        ASSERT_FALSE(ids.has_value());
        EXPECT_EQ(ids.error().message(), "the document has no page tree");
    }
}

TEST(PageObjectIds, ACycleInTheTreeEndsItsBranch) {
    // Node 2 lists page 3 and itself; node 4 lists its ancestor 2.
    const auto document = from_text(
        "/Root 1 0 R", {"<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R 2 0 R 4 0 R] >>",
                        "<< /Type /Page /Kids [] >>", "<< /Type /Pages /Kids [2 0 R 5 0 R] >>",
                        "<< /MediaBox [0 0 10 10] >>"});
    // The walk goes 2, 3, back to 2 (skipped), 4, back to 2 (skipped), 5. Page 5 comes after the
    // second cycle in its node, so finding it shows that a cycle doesn't stop the siblings that
    // follow.
    const auto ids = page_object_ids(document);
    ASSERT_TRUE(ids.has_value());
    ASSERT_EQ(ids->size(), 2u);
    EXPECT_EQ((*ids)[0].number, 3u);  // typed as a page although it has /Kids
    EXPECT_EQ((*ids)[1].number, 5u);  // no /Kids and no /Type
}

TEST(LocateComment, AddressesOutsideThePagesAndListsFailWithTheirTexts) {
    // Three pages take objects 3 to 5, so the two notes are 6 and 7.
    auto document = open_document(document_text({"[6 0 R 7 0 R]", "", ""},
                                                {"<< /Subtype /Text >>", "<< /Subtype /Text >>"}));
    const auto page = locate_comment(document, 5, 0);
    ASSERT_FALSE(page.has_value());
    // The page message counts from 1, so index 5 reads as page 6. The comment message below shows
    // both raw indexes, counted from 0.
    EXPECT_EQ(page.error().message(), "page 6 does not exist");
    const auto comment = locate_comment(document, 0, 4);
    ASSERT_FALSE(comment.has_value());
    EXPECT_EQ(comment.error().message(), "there is no comment 4 on page 0");
    const auto found = locate_comment(document, 0, 1);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->page.number, 3u);
    EXPECT_EQ(found->annot.number, 7u);
}

TEST(LocateComment, ElementsThatAreNoDictionariesAreNoComments) {
    // Index 0 is a direct null, index 1 a reference to the number 42, and index 2 a direct string,
    // so both the reference branch and the direct branch of the lookup must refuse.
    auto document = open_document(document_text({"[null 6 0 R (text)]"}, {"42"}));
    for (std::size_t index : {0u, 1u, 2u}) {
        const auto found = locate_comment(document, 0, index);
        ASSERT_FALSE(found.has_value()) << index;
        EXPECT_EQ(found.error().message(), fmt::format("there is no comment {} on page 0", index));
    }
}

TEST(LocateComment, ADirectAnnotationBecomesAnObjectInItsPlace) {
    auto document =
        open_document(document_text({"[4 0 R << /Subtype /Square /Rect [0 0 5 5] >>]"},
                                    {"<< /Subtype /Popup >>"}));
    const auto found = locate_comment(document, 0, 1);
    ASSERT_TRUE(found.has_value());
    // The list still has two elements, with the pop-up at index 0. The square's dictionary moved
    // to a new object, and a reference to it stands at index 1.
    const PageAnnots annots = page_annots(document, 3);
    ASSERT_EQ(annots.size(), 2u);
    ASSERT_TRUE(annots[1].as_ref());
    EXPECT_EQ(annots[1].as_ref()->number, found->annot.number);
    const auto* dict = cos::get_object(document, found->annot.number)->as_dict();
    ASSERT_TRUE(dict);
    EXPECT_EQ(cos::dict_get_name(*dict, "Subtype"), "Square");
    // A second lookup finds the same object rather than making another.
    EXPECT_EQ(locate_comment(document, 0, 1)->annot.number, found->annot.number);
}

TEST(LocateComment, APageWrittenIntoKidsGetsItsOwnObjectBeforeItIsWritten) {
    auto document = from_text(
        "/Root 1 0 R",
        {"<< /Type /Catalog /Pages 2 0 R >>",
         "<< /Type /Pages /Kids [3 0 R << /Type /Page /Annots [<< /Subtype /Circle >>] >>] >>",
         "<< /Type /Page >>"});
    // Confirms the starting point: the second page has no object of its own yet, so the lookup has
    // to make one.
    ASSERT_EQ(page_object_ids(document)->at(1).number, 0u);
    const auto found = locate_comment(document, 1, 0);
    ASSERT_TRUE(found.has_value());
    EXPECT_NE(found->page.number, 0u);
    // The tree is read again to show that /Kids now refers to the new object and that the page
    // kept its place after page 3.
    const auto pages = cos::collect_pages(document);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].number, 3u);
    EXPECT_EQ(pages[1].number, found->page.number);
    // The annotation was written directly inside a page that was itself written directly, so one
    // lookup had to make two objects, and the page's list must refer to the second.
    const PageAnnots annots = page_annots(document, found->page.number);
    ASSERT_EQ(annots.size(), 1u);
    ASSERT_TRUE(annots[0].as_ref());
    EXPECT_EQ(annots[0].as_ref()->number, found->annot.number);
}

TEST(WritePageAnnots, AnIndirectListIsReplacedInPlaceEvenWhenEmptied) {
    // Page 3 refers to the list in object 4, which refers to the ink in object 5.
    auto document = open_document(document_text({"4 0 R"}, {"[5 0 R]", "<< /Subtype /Ink >>"}));
    ASSERT_TRUE(write_page_annots(document, {3, 0}, {}).has_value());
    const auto* page = cos::get_object(document, 3)->as_dict();
    // The page still refers to object 4; only the content of that object became an empty array.
    EXPECT_EQ(cos::dict_get_ref(*page, "Annots"), (cos::Reference{4, 0}));
    const auto* list = cos::get_object(document, 4)->as_array();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
}

TEST(WritePageAnnots, ADirectListIsRemovedWhenEmptiedAndNonPagesFail) {
    auto document = open_document(document_text({"[4 0 R]"}, {"<< /Subtype /Ink >>"}));
    ASSERT_TRUE(write_page_annots(document, {3, 0}, {}).has_value());
    EXPECT_FALSE(cos::dict_contains(*cos::get_object(document, 3)->as_dict(), "Annots"));
    // With /Annots gone, a new list that isn't empty is written directly into the page again.
    ASSERT_TRUE(write_page_annots(document, {3, 0}, {cos::Object(cos::Reference{4, 0})}));
    EXPECT_EQ(page_annots(document, 3).size(), 1u);
    // Object 5 is a plain number, so there is no dictionary that could take an /Annots entry.
    cos::set_object(document, 5, 0, cos::Object::integer(1));
    const auto refused = write_page_annots(document, {5, 0}, {});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), cos::PdfError::not_dictionary({5, 0}).message());
}

TEST(AnnotationFlags, IntegralNumbersOnly) {
    const struct {
        const char* value;
        std::int64_t flags;
    } cases[] = {{"128", 128}, {"128.0", 128}, {"128.5", 0}, {"/Locked", 0}, {"7 0 R", 4}};
    for (const auto& c : cases) {
        // Page 3 and the ink in 4 are followed by two nulls in 5 and 6, so that the last "4" is
        // object 7. The case "7 0 R" therefore reads its flags as 4 through a reference.
        const auto document = open_document(document_text(
            {"[4 0 R]"}, {fmt::format("<< /Subtype /Ink /F {} >>", c.value), "null", "null", "4"}));
        EXPECT_EQ(annotation_flags(document, 4), c.flags) << c.value;
    }
}

TEST(DictText, StringsAndNamesTrimmedOtherKindsNone) {
    // The dictionary is object 3, because there are no pages here, and "(indirect)" is object 4,
    // which /F refers to. /A has NULs outside its spaces, so both kinds must be trimmed, while the
    // space inside "x y" stays.
    const auto document = open_document(document_text(
        {}, {"<< /A (\\000  x y \\000) /B /N#c3#a9 /C 5 /D ( \\t ) /E <FEFF00E9> /F 4 0 R >>",
             "(indirect)"}));
    const auto* dict = cos::get_object(document, 3)->as_dict();
    EXPECT_EQ(dict_text(document, *dict, "A"), "x y");
    // The escapes #c3#a9 are the two UTF-8 bytes of one accented letter. /E gives the same bytes
    // from UTF-16: FEFF is the byte order mark and 00E9 the letter.
    EXPECT_EQ(dict_text(document, *dict, "B"), "N\xC3\xA9");
    EXPECT_EQ(dict_text(document, *dict, "C"), std::nullopt);
    EXPECT_EQ(dict_text(document, *dict, "D"), std::nullopt);
    EXPECT_EQ(dict_text(document, *dict, "E"), "\xC3\xA9");
    EXPECT_EQ(dict_text(document, *dict, "F"), "indirect");
    EXPECT_EQ(dict_text(document, *dict, "G"), std::nullopt);
}

TEST(IsCommentSubtype, TenKindsAreNoComments) {
    for (std::string_view name : {"3D", "Link", "Popup", "Movie", "Widget", "Screen", "TrapNet",
                                  "RichMedia", "Watermark", "PrinterMark"}) {
        EXPECT_FALSE(is_comment_subtype(name)) << name;
    }
    // An unknown kind and a lower-case "link" count as comments, because only the ten exact names
    // are excluded.
    for (std::string_view name : {"Text", "Sound", "Unknown", "link", "Redact"}) {
        EXPECT_TRUE(is_comment_subtype(name)) << name;
    }
}

// The ink with /TSFillSign false still counts through its /Subj, so a false mark doesn't end the
// test. The text note named /TSCheck does not count, because /Name is looked at only for stamps.
TEST(IsFillSignItem, TheFiveTestsInOrder) {
    const struct {
        const char* dict;
        bool item;
    } cases[] = {
        {"<< /Subtype /Square /TSFillSign true >>", true},
        {"<< /Subtype /Square /TSFillSign 4 0 R >>", true},
        {"<< /Subtype /Ink /TSFillSign false /Subj (Signature) >>", true},
        {"<< /Subtype /Ink /Subj (Signature2) >>", false},
        {"<< /Subtype /FreeText /IT /FreeTextTypeWriter >>", true},
        {"<< /Subtype /FreeText /IT (FreeTextTypeWriter) >>", false},
        {"<< /Subtype /Stamp /Name /TSCheck >>", true},
        {"<< /Subtype /Stamp /Name /TSTypedSignature >>", true},
        {"<< /Subtype /Stamp /Name /Approved >>", false},
        {"<< /Subtype /Stamp /Name /TSCustomSignature /TSPictureImage true >>", true},
        {"<< /Subtype /Stamp /Name /TSCustomInitials /TSPictureImage 4 0 R >>", true},
        {"<< /Subtype /Stamp /Name /TSCustomInitials >>", false},
        {"<< /Subtype /Text /Name /TSCheck >>", false},
    };
    for (const auto& c : cases) {
        // The annotation is object 3 and "true" is object 4, which the cases with 4 0 R refer to.
        const auto document = open_document(document_text({}, {c.dict, "true"}));
        EXPECT_EQ(is_fill_sign_item(document, *cos::get_object(document, 3)->as_dict()), c.item)
            << c.dict;
    }
}

TEST(HasVisibleFillSignItems, HiddenItemsDoNotCount) {
    // Both stamps would count by their name. One has the hidden flag, the other the no-view flag
    // written as a real, and either is enough to pass an item over.
    const auto hidden = open_document(document_text(
        {"[4 0 R 5 0 R]"}, {"<< /Subtype /Stamp /Name /TSDot /F 2 >>",
                              "<< /Subtype /Stamp /Name /TSDot /F 32.0 >>"}));
    EXPECT_FALSE(has_visible_fill_sign_items(hidden));
    // The square comes first and is no item, so the search must go on to the stamp written
    // directly into the list. Its 256 shares no bit with 2 or 32.
    const auto shown = open_document(document_text(
        {"[4 0 R << /Subtype /Stamp /Name /TSDot /F 256 >>]"}, {"<< /Subtype /Square >>"}));
    EXPECT_TRUE(has_visible_fill_sign_items(shown));
}

}  // namespace
}  // namespace ts::annot
