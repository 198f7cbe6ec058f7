/*
 * Runs the sanitizer on small documents built in memory and looks at the catalog, trailer and page
 * that remain. One builder supplies a file with metadata, private data, a script and a comment, to
 * which tests add catalog keys; others start from a page with given annotations. Together they pin
 * down the order and counts of the result, which keys each kind takes with it, and when finding
 * nothing is an error and when a success.
 */
#include "redact/sanitize.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/catalog_readers.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using Kind = HiddenInfoKind;
using Counts = std::vector<HiddenInfoCount>;

// Info with two entries, catalog metadata, private data on catalog and
// page, an indirect /Names with a JavaScript entry, an indirect /Annots
// holding one direct comment, and a font whose own /Metadata is no document
// metadata.
cos::Document keyed_file(std::string_view catalog_extra = "") {
    // The tests rely on these numbers: 1 is the catalog, 3 the page and 10 the font. /Size is 13,
    // one more than the highest number used.
    cos::testing::PdfBuilder pdf;
    // Extra keys are added at the end of the catalog, so they must not repeat one already written
    // here.
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /Metadata 9 0 R /PieceInfo << >> "
                              "/Names 8 0 R {} >>",
                              catalog_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /PieceInfo << >> /Resources "
               "<< /Font << /F1 10 0 R >> >> /Annots 11 0 R >>");
    pdf.object(7, "<< /Title (t) /Author (a) >>");
    pdf.object(8, "<< /JavaScript << /Names [(s) 12 0 R] >> >>");
    pdf.stream(9, "/Type /Metadata /Subtype /XML", "<x/>");
    pdf.object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Metadata 9 0 R >>");
    // The comment stands in the array itself and has no object number of its own.
    pdf.object(11, "[<< /Subtype /Square >>]");
    pdf.object(12, "<< /S /JavaScript /JS (1) >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 13 /Root 1 0 R /Info 7 0 R"));
    auto document = cos::testing::open_text(pdf.str());
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// Called after the sanitizing, because storing the new catalog replaces object 1.
const cos::Dictionary& catalog_of(const cos::Document& document) {
    return *dictionary_of(*cos::get_object(document, 1));
}

// False for a success and for any other error, so a failure of another sort cannot pass as an
// empty result.
bool is_no_marks(const RedactResult<Counts>& result) {
    return !result && std::holds_alternative<RedactError::NoMarks>(result.error().value());
}

TEST(SanitizeDocument, ListsTheKindsFoundInTheOrderAsked) {
    struct Case {
        std::string name;
        std::vector<Kind> kinds;
        Counts result;  // empty: NoMarks
    };
    // Private data counts 2, on the catalog and on the page. Metadata counts 3: /Title, /Author
    // and the catalog's stream, but not the font's. Asking twice lists the kind twice with the
    // same count, as both come from the inventory taken at the start. A number that is no kind
    // finds nothing and ends like an empty request.
    const std::vector<Case> cases = {
        {"private data then metadata",
         {Kind::PrivateData, Kind::Metadata},
         {{Kind::PrivateData, 2}, {Kind::Metadata, 3}}},
        {"metadata twice",
         {Kind::Metadata, Kind::Metadata},
         {{Kind::Metadata, 3}, {Kind::Metadata, 3}}},
        {"a number above eight", {static_cast<Kind>(9)}, {}},
        {"a kind the file lacks", {Kind::Bookmarks}, {}},
        {"nothing asked", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document each time, since even a call that finds nothing writes to it.
        cos::Document document = keyed_file();
        const auto result = sanitize_document(document, c.kinds);
        if (c.result.empty()) {
            EXPECT_TRUE(is_no_marks(result));
            EXPECT_FALSE(document.rewrite_required);
            // Every key stays; /Names and /Annots are written in place.
            EXPECT_TRUE(cos::dict_contains(document.trailer, "Info"));
            EXPECT_TRUE(cos::dict_contains(catalog_of(document), "PieceInfo"));
            // Was the reference 8 0 R. The working copy of the catalog is stored before the call
            // returns NoMarks, with /Names written into it.
            EXPECT_NE(cos::dict_get(catalog_of(document), "Names")->as_dict(), nullptr);
            const cos::Object* annots =
                cos::dict_get(*dictionary_of(*cos::get_object(document, 3)), "Annots");
            ASSERT_NE(annots, nullptr);
            // Was the reference 11 0 R; the page step runs whatever kinds are asked, and leaves
            // the array in the page.
            EXPECT_NE(annots->as_array(), nullptr);
        } else {
            ASSERT_TRUE(result.has_value()) << redaction_error_text(result.error());
            EXPECT_EQ(*result, c.result);
            EXPECT_TRUE(document.rewrite_required);
        }
    }
}

TEST(SanitizeDocument, CatalogTrailerAndPageKeysGoPerKind) {
    // The page mode has nothing to do with the outline here, so it must outlast it.
    cos::Document document = keyed_file("/PageMode /UseThumbs /Outlines << /First 13 0 R >>");
    const std::vector<Kind> kinds{Kind::Metadata, Kind::PrivateData, Kind::LinksActionsJavaScripts,
                                  Kind::Bookmarks};
    ASSERT_TRUE(sanitize_document(document, kinds).has_value());
    const cos::Dictionary& catalog = catalog_of(document);
    EXPECT_FALSE(cos::dict_contains(document.trailer, "Info"));
    for (std::string_view key : {"Metadata", "PieceInfo", "Outlines"}) {
        EXPECT_FALSE(cos::dict_contains(catalog, key)) << key;
    }
    EXPECT_TRUE(cos::dict_get(catalog, "PageMode")->is_name("UseThumbs"));
    // The script was the only entry. The emptied dictionary stays under /Names; the key is not
    // dropped.
    EXPECT_TRUE(cos::dict_get(catalog, "Names")->as_dict()->empty());
    const cos::Dictionary& page = *dictionary_of(*cos::get_object(document, 3));
    EXPECT_FALSE(cos::dict_contains(page, "PieceInfo"));
    // Only the document's own metadata is removed. The font goes on referring to its stream.
    EXPECT_TRUE(cos::dict_contains(*dictionary_of(*cos::get_object(document, 10)), "Metadata"));
}

TEST(SanitizeDocument, OpenActionGoesOnlyAsAnActionAndOutlinePageModeWithTheOutline) {
    // The opening entry is an array, a place to open at and not an action, so it stays although
    // actions are asked for. /AA goes with the actions, and /UseOutlines goes because the outline
    // it would show is removed.
    cos::Document document = keyed_file(
        "/OpenAction [3 0 R /Fit] /AA << /WC 12 0 R >> /PageMode /UseOutlines /Outlines << /First "
        "<< >> >>");
    const std::vector<Kind> kinds{Kind::LinksActionsJavaScripts, Kind::Bookmarks};
    ASSERT_TRUE(sanitize_document(document, kinds).has_value());
    const cos::Dictionary& catalog = catalog_of(document);
    EXPECT_TRUE(cos::dict_contains(catalog, "OpenAction"));
    EXPECT_FALSE(cos::dict_contains(catalog, "AA"));
    EXPECT_FALSE(cos::dict_contains(catalog, "PageMode"));
}

TEST(SanitizeDocument, AttachmentsWithoutNamesStillLoseTheCatalogFiles) {
    cos::Document document = testing::open_annotated(
        {"[20 0 R]"}, {{20, "<< /Subtype /FileAttachment /FS << /F (a.txt) >> >>"}});
    // A stored object is changed by cloning it, editing the clone and storing that under the same
    // number.
    cos::Object catalog = cos::clone_object(*cos::get_object(document, 1));
    cos::dict_set(*catalog.as_dict(), "AF", cos::Object(cos::Array{}));
    cos::set_object(document, 1, 0, std::move(catalog));
    const auto result = sanitize_document(document, std::vector{Kind::FileAttachments});
    ASSERT_TRUE(result.has_value());
    // Only the annotation is counted; the empty /AF adds nothing, yet is removed with the kind.
    EXPECT_EQ(*result, (Counts{{Kind::FileAttachments, 1}}));
    EXPECT_FALSE(cos::dict_contains(catalog_of(document), "AF"));
    // With its last annotation gone, the page loses the key and does not keep an empty array.
    EXPECT_FALSE(cos::dict_contains(*dictionary_of(*cos::get_object(document, 3)), "Annots"));
}

TEST(SanitizeAllKinds, ADocumentWithoutCatalogIsAnEmptySuccess) {
    cos::Document document = keyed_file();
    // Without /Root no catalog can be found, so sanitize_document returns before it changes
    // anything and the flag stays unset. sanitize_all_kinds turns that same error into an empty
    // list and sets the flag.
    cos::dict_remove(document.trailer, "Root");
    EXPECT_TRUE(is_no_marks(sanitize_document(document, std::vector{Kind::Metadata})));
    EXPECT_FALSE(document.rewrite_required);
    const auto all = sanitize_all_kinds(document);
    ASSERT_TRUE(all.has_value());
    EXPECT_TRUE(all->empty());
    EXPECT_TRUE(document.rewrite_required);
}

TEST(SanitizeAllKinds, RedactionMarksGoWithTheOtherComments) {
    cos::Document document = testing::open_annotated(
        {"[20 0 R 21 0 R 22 0 R]"},
        {{20,
          "<< /Type /Annot /Subtype /Redact /Rect [10 10 90 30] /OverlayText (secret) "
          "/Popup 21 0 R >>"},
         {21, "<< /Type /Annot /Subtype /Popup /Rect [100 10 200 60] /Parent 20 0 R >>"},
         {22, "<< /Type /Annot /Subtype /Square /Rect [10 100 90 130] >>"}});
    const auto result = sanitize_all_kinds(document);
    ASSERT_TRUE(result.has_value());
    // The mark and its pop-up are removed before the inventory is taken, so they are not counted.
    // The square alone makes the 1.
    EXPECT_EQ(*result, (Counts{{Kind::CommentsAndMarkups, 1}}));
    const cos::Dictionary& page = *dictionary_of(*cos::get_object(document, 3));
    const cos::Object* annots = cos::dict_get(page, "Annots");
    // Either outcome will do: no /Annots at all, or an empty array.
    const cos::Array* left = annots ? annots->as_array() : nullptr;
    EXPECT_TRUE(!left || left->empty()) << "no mark, pop-up or square stays on the page";
    EXPECT_TRUE(document.rewrite_required);

    // Marks alone are enough to sanitize.
    cos::Document marks_only = testing::open_annotated(
        {"[20 0 R]"}, {{20, "<< /Type /Annot /Subtype /Redact /Rect [10 10 90 30] >>"}});
    // Here the inventory finds nothing once the mark is gone, and the call must still succeed.
    ASSERT_TRUE(sanitize_all_kinds(marks_only).has_value());
    const cos::Object* kept =
        cos::dict_get(*dictionary_of(*cos::get_object(marks_only, 3)), "Annots");
    EXPECT_TRUE(!kept || !kept->as_array() || kept->as_array()->empty());
}

TEST(HiddenInfoKind, LabelsFollowTheKindNumbers) {
    // Each label stands at the index equal to its kind's number, 0 for the first to 8 for the
    // last. A kind added or moved has to change this list in the same way.
    const std::vector<std::string_view> labels = {"Metadata",
                                                  "File attachments",
                                                  "Comments and markups",
                                                  "Form fields",
                                                  "Hidden text",
                                                  "Hidden layers",
                                                  "Bookmarks",
                                                  "Links, actions and JavaScripts",
                                                  "Private data of other applications"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Ties the place in kAllHiddenInfoKinds to the number, so that a reordered list fails here
        // and not only through its labels.
        EXPECT_EQ(static_cast<std::size_t>(kAllHiddenInfoKinds[i]), i);
        EXPECT_EQ(hidden_info_label(kAllHiddenInfoKinds[i]), labels[i]);
    }
    EXPECT_EQ(hidden_info_label(static_cast<Kind>(9)), "");
}

}  // namespace
}  // namespace ts::redact
