// Importing a data file through the engine: one undo step that Undo takes
// back whole, and a refusal that leaves the document as it was.
#include <gtest/gtest.h>

#include "cos/page_tree.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::engine {
namespace {

// A catalog, a page tree and one page with neither Annots nor AcroForm, so whatever is counted
// later was put there by the import.
std::string one_import_page() {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    return pdf.finish();
}

std::size_t comments_on_first_page(const cos::Document& document) {
    const auto pages = cos::collect_pages(document);
    const cos::Object* annots = cos::dict_get(pages.at(0).dict, "Annots");
    // A missing Annots entry, or one that is not an array, counts as zero. Array entries are
    // counted, so a pop-up adds one beside its parent.
    return annots && annots->as_array() ? annots->as_array()->size() : 0;
}

cos::SharedBytes text_bytes(std::string_view text) {
    // Copies the characters into a buffer of its own, so the import does not depend on how long
    // the viewed text lives.
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

TEST(ImportDataEdit, XfdfIsOneUndoStep) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(one_import_page()));
    // The square carries a nested pop-up and the text note answers it through inreplyto, so two
    // top-level elements make three entries in Annots.
    const auto xfdf = text_bytes(
        R"(<?xml version="1.0"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>)"
        R"(<square page="0" rect="10,10,50,50" name="s1"><popup rect="60,60,120,120"/></square>)"
        R"(<text page="0" rect="5,5,25,25" name="t1" inreplyto="s1"/></annots></xfdf>)");
    ASSERT_TRUE(apply_to_document(engine, id, edits::ImportData{"notes.xfdf", xfdf}));
    Session& session = *find_session(engine, id);
    // Three annotations arrive but one step may be recorded; with more, the single undo_edit below
    // would leave part of the import in place.
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Import notes.xfdf");
    EXPECT_EQ(comments_on_first_page(*session.document), 3u);  // square, its pop-up, the reply

    ASSERT_TRUE(undo_edit(engine, id));
    // The session is looked up again after the undo, so the count comes from the document it holds
    // now.
    EXPECT_EQ(comments_on_first_page(*find_session(engine, id)->document), 0u);
}

TEST(ImportDataEdit, RefusalIsAFormDataErrorAndKeepsTheDocument) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(one_import_page()));
    // The annots list is empty, so there is nothing to add. The import must fail here rather than
    // record an undo step that changes nothing.
    const auto refused = apply_to_document(
        engine, id, edits::ImportData{"d.xfdf", text_bytes("<xfdf><annots/></xfdf>")});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::FormData);
    EXPECT_EQ(refused.error().text(), "nothing in the file matches this document");
    EXPECT_TRUE(find_session(engine, id)->undo.empty());
}

// The import goes on past a refused value; the session names the fields that
// refused theirs until the next edit.
TEST(ImportDataEdit, RefusedValuesAreNamedAfterTheImport) {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    // Objects 4 and 5 are each a form field and its widget in one, so they are listed both under
    // Fields and in the page's Annots.
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>");
    pdf.object(4,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /P 3 0 R "
               "/Rect [10 10 90 30] /DA (/Helv 0 Tf 0 g) >>");
    // MaxLen 2 is what makes this field refuse: the value "long" has four characters. Name sets no
    // limit and takes "Ada".
    pdf.object(5,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Code) /MaxLen 2 /P 3 0 R "
               "/Rect [10 40 90 60] /DA (/Helv 0 Tf 0 g) >>");
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(pdf.finish()));
    // In the tab-separated text the first row names the fields and the second holds their values.
    // The call succeeds even though Code turns its value down.
    ASSERT_TRUE(apply_to_document(
        engine, id, edits::ImportData{"d.txt", text_bytes("Name\tCode\nAda\tlong\n")}));
    EXPECT_EQ(find_session(engine, id)->refused_imports, std::vector<std::string>{"Code"});
    // This import refuses nothing, so the list must be emptied; if names were only added, Code
    // would still be there.
    ASSERT_TRUE(
        apply_to_document(engine, id, edits::ImportData{"d.txt", text_bytes("Name\nGrace\n")}));
    EXPECT_TRUE(find_session(engine, id)->refused_imports.empty());
}

}  // namespace
}  // namespace ts::engine
