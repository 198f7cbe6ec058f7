/*
 * Drives page, bookmark and page-label edits through the same entry points the engine uses. Most
 * tests call execute_edit directly on a loaded document and read the result back through the page
 * tree, the outline and the label ranges. The last one goes through apply_to_document instead,
 * because the name of an undo step exists only in a session. Page and bookmark positions in the
 * edits count from zero, while messages to the user count pages from one.
 */
#include <gtest/gtest.h>

#include <string>

#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "organize/outline_entries.hpp"
#include "organize/page_labels.hpp"

namespace ts::engine {
namespace {

using testing::open_in;
using testing::shared;
using testing::text_pages;

cos::Document load_organized(const std::vector<std::uint8_t>& bytes) {
    auto document = cos::load_document(shared(bytes), cos::OpenCredentials::password(std::nullopt),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// One page with a text field named "name" and a bookmark to the page.
std::string one_field_file() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> /Outlines 5 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>");
    // This one object is both the form field and its widget, so it is listed in the form's /Fields
    // and in the page's /Annots. The field's name is what collides when the file is inserted into
    // a copy of itself.
    pdf.object(4, "<< /FT /Tx /T (name) /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /P 3 0 R >>");
    pdf.object(5, "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>");
    pdf.object(6, "<< /Title (page) /Parent 5 0 R /Dest [3 0 R /Fit] >>");
    // /Size is one more than the highest object number, so adding an object 7 means raising it to
    // 8.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 7 /Root 1 0 R"));
    return pdf.str();
}

std::size_t page_count(const cos::Document& document) {
    return cos::collect_pages(document).size();
}

TEST(OrganizeEdits, EachRowReachesItsOperation) {
    const std::string field_file = one_field_file();
    struct Case {
        const char* name;
        std::vector<DocumentEdit> edits;
        std::size_t pages;
        std::size_t bookmarks;
    };
    // Each row starts from three pages without bookmarks. Deleting two leaves 1, duplicating two
    // gives 5, replacing one by one keeps 3 and inserting one gives 4. Only the insert brings the
    // file's bookmark along; the replace does not. The bookmark row goes [one], [one, two], [one,
    // 2], [2, one], then [2, one, three] and, with the last deleted, two remain. Position 9 lies
    // past the end of the list and is still accepted.
    const Case cases[] = {
        {"delete", {edits::DeletePages{{0, 2}}}, 1, 0},
        {"duplicate", {edits::DuplicatePages{std::nullopt, {0, 1}}}, 5, 0},
        {"replace", {edits::ReplacePages{{1}, "f.pdf", {0}, shared(field_file)}}, 3, 0},
        {"insert",
         {edits::InsertPagesFrom{"dir/f.pdf", std::nullopt, shared(field_file), 1, false, nullptr}},
         4,
         1},
        {"bookmarks",
         {edits::AddBookmark{{}, "one", 0, 2}, edits::AddBookmark{{}, "two", 9, 1},
          edits::RenameBookmark{{1}, "2"}, edits::MoveBookmark{{1}, {}, 0},
          edits::SetBookmarkDestination{{0}, 0}, edits::AddBookmark{{}, "three", 9, 0},
          edits::DeleteBookmark{{2}}},
         3,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document per row keeps the expected counts independent of the rows before it.
        // Within a row the edits build on each other, so a bookmark path refers to the list as the
        // previous edit left it.
        cos::Document document = load_organized(text_pages(3));
        EditContext context;
        for (const DocumentEdit& edit : c.edits) {
            auto done = execute_edit(document, edit, context);
            ASSERT_TRUE(done) << done.error().message();
        }
        EXPECT_EQ(page_count(document), c.pages);
        EXPECT_EQ(organize::read_outline_entries(document, 0).entries.size(), c.bookmarks);
    }
    cos::Document document = load_organized(text_pages(3));
    EditContext context;
    ASSERT_TRUE(execute_edit(
        document, edits::InsertPagesFrom{"dir/f.pdf", std::nullopt, shared(field_file), 1, false, nullptr},
        context));
    // The bookmark is called after the inserted file, without its directory and extension:
    // "dir/f.pdf" gives "f".
    EXPECT_EQ(organize::read_outline_entries(document, 0).entries.front().title, "f");
    ASSERT_TRUE(execute_edit(document, edits::AddBookmark{{}, "one", 0, 2}, context));
    // Adding "one" at position 0 made the list [one, f]. Moving entry 1 to the front turns it back
    // to [f, one], which the next check relies on.
    ASSERT_TRUE(execute_edit(document, edits::MoveBookmark{{1}, {}, 0}, context));
    EXPECT_EQ(organize::read_outline_entries(document, 0).entries.front().title, "f");
    // The arguments after the prefix are the first and last page index, the first number and the
    // style. Pages at index 1 and 2 become A-iii and A-iv. The page after them gets a range of its
    // own that resumes at 4, so the numbering there matches its place in the document.
    ASSERT_TRUE(execute_edit(document, edits::NumberPages{"A-", 1, 2, 3, 1}, context));
    EXPECT_EQ(
        organize::read_page_labels(document).value(),
        (std::vector<organize::PageLabelRange>{{"", 0, 1, organize::PageLabelStyle::Decimal},
                                               {"A-", 1, 3, organize::PageLabelStyle::LowerRoman},
                                               {"", 3, 4, organize::PageLabelStyle::Decimal}}));
}

TEST(OrganizeEdits, RefusalsCarryTheirMessages) {
    cos::Document document = load_organized(text_pages(3));
    EditContext context;
    // All rows run on one document, which works because each edit is refused. The title of two
    // spaces counts as empty, a replacement must have as many pages as it replaces, and index 5 is
    // reported as page 6.
    const std::pair<DocumentEdit, std::string> cases[] = {
        {edits::BookmarksFromStructure{},
         "this document has no tagged headings to make bookmarks from"},
        {edits::RenameBookmark{{0}, "x"}, "there is no bookmark at [0]"},
        {edits::AddBookmark{{}, "  ", 0, 0}, "the title must not be empty"},
        {edits::DeletePages{{0, 1, 2}}, "a document must keep at least one page"},
        {edits::ReplacePages{{0, 1}, "f.pdf", {0}, shared(one_field_file())},
         "1 pages can't replace 2"},
        {edits::NumberPages{"", 0, 5, 1, 0}, "page 6 does not exist"},
        {edits::NumberPages{"", 0, 0, 1, 6}, "page-label style 6 does not exist"},
    };
    for (const auto& [edit, message] : cases) {
        auto result = execute_edit(document, edit, context);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), message);
    }
}

TEST(OrganizeEdits, InsertNamesItsStepAfterTheRenamedFields) {
    Engine engine;
    const DocumentId id = open_in(engine, shared(one_field_file()));
    ASSERT_TRUE(apply_to_document(
        engine, id,
        edits::InsertPagesFrom{"form.pdf", std::nullopt, shared(one_field_file()), 1, false, nullptr}));
    Session& session = *find_session(engine, id);
    // Inserting the page and renaming its field make a single undo step.
    ASSERT_EQ(session.undo.size(), 1u);
    // Both files hold a field called "name", so the inserted one had to be renamed. Unlike the
    // bookmark title, the step's label keeps the file's extension.
    EXPECT_EQ(session.undo.back().label.text, "Insert pages from form.pdf - 1 field renamed");
    ASSERT_TRUE(apply_to_document(
        engine, id,
        edits::InsertPagesFrom{"form.pdf", std::nullopt, shared(one_field_file()), 0, true, nullptr}));
    // With the flag set to true, the same file yields a label without a count of renamed fields.
    EXPECT_EQ(session.undo.back().label.text, "Insert pages from form.pdf");
}

}  // namespace
}  // namespace ts::engine
