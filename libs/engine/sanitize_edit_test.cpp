// Remove hidden information and Sanitize as the engine runs them.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cos/testing/pdf_builder.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::engine {
namespace {

using HiddenKind = redact::HiddenInfoKind;

// One page with a link whose tag element holds it in place: the tags
// cannot be cleaned of it.
std::string link_file(std::string_view catalog_extra) {
    cos::testing::PdfBuilder pdf;
    // The extra text goes into the catalog dictionary as it is, so it has to be whole key and
    // value pairs; an empty string leaves a plain catalog.
    pdf.object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_extra));
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [20 0 R] >>");
    pdf.object(20, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>");
    // The size is one more than the highest object number: 20 is the link, so 21, although numbers
    // 4 to 19 are not used.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 21 /Root 1 0 R"));
    return pdf.str();
}

TEST(SanitizeEdits, RemovingKindsTheFileLacksChangesNothing) {
    auto opened = cos::testing::open_text(link_file(""));
    ASSERT_TRUE(opened.has_value());
    cos::Document& document = *opened;
    EditContext context;
    const auto done = execute_edit(
        document, edits::RemoveHiddenInformation{{HiddenKind::Metadata, HiddenKind::Bookmarks}},
        context);
    ASSERT_TRUE(done.has_value()) << done.error().message();
    // write_prepared_save hands back the saved bytes only while this list is empty, so an edit
    // that finds nothing must not mark objects.
    EXPECT_TRUE(document.changed_objects.empty());
    EXPECT_FALSE(document.rewrite_required);

    // The same document now loses a kind it does have, which shows that the clean result above
    // comes from the file and not from an edit that never acts.
    ASSERT_TRUE(execute_edit(
        document, edits::RemoveHiddenInformation{{HiddenKind::LinksActionsJavaScripts}}, context));
    // The page's only annotation was the link, so the whole key goes instead of staying as an
    // empty array.
    EXPECT_FALSE(
        cos::dict_contains(*cos::dictionary_of(*cos::get_object(document, 3)), "Annots"));
    // An update appended to the old bytes would still carry the removed link.
    EXPECT_TRUE(document.rewrite_required);
}

TEST(SanitizeEdits, FailuresAreRedactionErrors) {
    // The structure element refers to object 20, the same annotation that the page lists.
    const std::string file =
        link_file("/StructTreeRoot << /K << /S /Link /K << /Type /OBJR /Obj 20 0 R >> >> >>");
    for (const DocumentEdit& edit :
         {DocumentEdit{edits::SanitizeDocument{}},
          DocumentEdit{edits::RemoveHiddenInformation{{HiddenKind::LinksActionsJavaScripts}}}}) {
        // Each edit gets a freshly opened document, so what the first refusal leaves behind cannot
        // cause the second.
        auto document = cos::testing::open_text(file);
        ASSERT_TRUE(document.has_value());
        EditContext context;
        const auto refused = execute_edit(*document, edit, context);
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().kind(), EngineError::Kind::Redaction);
    }
}

TEST(SanitizeEdits, SanitizedFileIsSavedWholeAndUndone) {
    const std::string text = link_file("/PieceInfo << >>");
    const std::vector<std::uint8_t> original(text.begin(), text.end());
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(original));
    const auto applied = apply_to_document(engine, id, edits::SanitizeDocument{});
    ASSERT_TRUE(applied.has_value()) << applied.error().message();
    // This asks for no rewrite, so a file written whole follows from the state the edit left in
    // the document.
    const auto saved = save_incremental(engine, id);
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    const cos::Bytes& bytes = **saved;
    // An incremental update would begin with every original byte. The minimum keeps the range
    // inside a shorter output, where the differing lengths already make the comparison false.
    EXPECT_FALSE(std::equal(original.begin(), original.end(), bytes.begin(),
                            bytes.begin() + std::min(original.size(), bytes.size())));
    const std::string written(bytes.begin(), bytes.end());
    EXPECT_EQ(written.find("PieceInfo"), std::string::npos);
    EXPECT_EQ(written.find("/Link"), std::string::npos);

    ASSERT_TRUE(undo_edit(engine, id).has_value());
    // The save worked on a copy and was not adopted, so undo acts on the session's own document;
    // object 1 is the catalog.
    const cos::Document& restored = *find_session(engine, id)->document;
    EXPECT_TRUE(
        cos::dict_contains(*cos::dictionary_of(*cos::get_object(restored, 1)), "PieceInfo"));
}

}  // namespace
}  // namespace ts::engine
