// The document-JavaScript edit through the engine: applied, undone and
// redone as one history step, and a form refusal reported with its text.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/document_javascripts.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::engine {
namespace {

using forms::DocumentScript;

// Object 4 is a name tree leaf holding script "a" with the text "1". Nothing refers to it unless
// `catalog_extra` does, so `one_page("")` is a document without scripts.
std::string one_page(std::string_view catalog_extra) {
    forms::testing::FormPdf pdf;
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    pdf.object(4, "<< /Names [(a) << /S /JavaScript /JS (1) >>] >>");
    return pdf.finish();
}

TEST(DocumentJavaScriptEdit, AppliedUndoneAndRedone) {
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(one_page("")));
    Session& session = *find_session(engine, id);
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetDocumentJavaScript{"init", "go();"}));
    // One applied edit must give exactly one history entry, which the single undo below then takes
    // back.
    ASSERT_EQ(session.undo.size(), 1u);
    EXPECT_EQ(session.undo.back().label.text, "Edit document JavaScript");
    const std::vector<DocumentScript> added{{"init", "go();"}};
    EXPECT_EQ(forms::document_javascripts(*session.document), added);

    const auto undone = undo_edit(engine, id);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->text, "Edit document JavaScript");
    // The session is looked up again after each history step instead of relying on the reference
    // from before it.
    EXPECT_TRUE(forms::document_javascripts(*find_session(engine, id)->document).empty());
    ASSERT_TRUE(redo_edit(engine, id));
    EXPECT_EQ(forms::document_javascripts(*find_session(engine, id)->document), added);

    // A script of nullopt deletes the entry of that name, and the history gives the step a label
    // of its own.
    ASSERT_TRUE(apply_to_document(engine, id, edits::SetDocumentJavaScript{"init", std::nullopt}));
    EXPECT_EQ(find_session(engine, id)->undo.back().label.text, "Delete document JavaScript");
    EXPECT_TRUE(forms::document_javascripts(*find_session(engine, id)->document).empty());
}

TEST(DocumentJavaScriptEdit, TreeWithKidsIsAFormError) {
    Engine engine;
    // The tree's root has /Kids pointing to object 4 instead of holding /Names itself, which is
    // the shape the edit refuses.
    const DocumentId id = testing::open_in(
        engine, testing::shared(one_page("/Names << /JavaScript << /Kids [4 0 R] >> >>")));
    const auto refused = apply_to_document(engine, id, edits::SetDocumentJavaScript{"b", "2"});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Form);
    EXPECT_EQ(refused.error().text(),
              "the document's JavaScript name tree has kids; edit it with a full editor");
    Session& session = *find_session(engine, id);
    // The refusal leaves no undo step, and the script under the kid is still listed: reading
    // follows kids although editing does not.
    EXPECT_TRUE(session.undo.empty());
    EXPECT_EQ(forms::document_javascripts(*session.document),
              (std::vector<DocumentScript>{{"a", "1"}}));
}

}  // namespace
}  // namespace ts::engine
