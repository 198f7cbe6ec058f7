/*
 * Runs the tag edits through execute_edit, the way the program reaches them, on a one-page file
 * without tags. One document is tagged, given a heading and bookmarks, used for a series of
 * refusals and finally loses the heading's tag. The steps build on each other, so their order
 * matters.
 */
#include "engine/tag_edits.hpp"

#include <gtest/gtest.h>

#include "a11y/struct_tree.hpp"
#include "a11y/testing/tagged_files.hpp"
#include "engine/edit_context.hpp"
#include "engine/edit_executor.hpp"

namespace ts::engine {
namespace {

using a11y::testing::FileObject;

// Two separate text blocks, which automatic tagging turns into two paragraphs. `catalog_extra` is
// placed inside the catalog dictionary for files that need more entries there.
std::vector<FileObject> text_page(std::string catalog_extra = "") {
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
         "/Resources << /Font << /F1 5 0 R >> >> >>"},
        {4, "", "BT /F1 18 Tf 72 700 Td (Introduction) Tj ET BT /F1 12 Tf 72 680 Td (Body) Tj ET"},
        {5, std::string(a11y::testing::kHelvetica)}};
}

TEST(TagEdits, TheExecutorRunsThemAndShowsTheirMessages) {
    cos::Document document = a11y::testing::open_file(text_page());
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::AutoTagText{}, context));
    const std::vector<a11y::StructElement> elements = a11y::collect_struct_elements(document);
    ASSERT_EQ(elements.size(), 3u);  // Document and two P elements
    // Element 0 is the Document, so element 1 is the first paragraph, "Introduction".
    const cos::Reference heading{elements[1].number, elements[1].generation};

    // The first paragraph becomes a heading, which bookmarks are made from.
    ASSERT_TRUE(execute_edit(
        document, edits::SetTagProperty{std::string("H1"), {heading.number, heading.generation}, 0},
        context));
    ASSERT_TRUE(execute_edit(document, edits::BookmarksFromStructure{}, context));
    cos::testing::TempFile saved(a11y::testing::saved(document));
    // The saved file is read by mutool, so the bookmark has to be really written and not just held
    // in memory.
    const auto outline =
        cos::testing::run_command("mutool show " + saved.path().string() + " outline");
    EXPECT_NE(outline.output.find("Introduction"), std::string::npos) << outline.output;

    // These messages rely on the state reached above: the document has a structure tree by now, no
    // form fields, and a heading that is no figure. Object 1 is the catalog, so it is not a tag
    // either.
    const std::vector<std::pair<DocumentEdit, std::string>> refusals = {
        {edits::AutoTagText{},
         "the document already has a structure tree; review its existing tags instead"},
        {edits::TagFormFields{}, "the PDF has no AcroForm fields"},
        {edits::SetTagProperty{std::string("x"), {heading.number, heading.generation}, 9},
         "tag property 9 does not exist"},
        {edits::SetAlternateText{std::string("x"), heading.number},
         "object " + std::to_string(heading.number) + " is not a figure"},
        {edits::MoveTag{
             {heading.number, heading.generation}, {heading.number, heading.generation}, true},
         "both tags must be distinct, reachable, direct children of the same structure parent"},
        {edits::MarkContentArtifact{{1, 0}}, "object 1 is not a reachable indirect structure tag"},
        {edits::MarkFigureDecorative{heading.number},
         "object " + std::to_string(heading.number) + " is not a figure"},
    };
    for (const auto& [edit, message] : refusals) {
        // Each refusal gets its own copy, so nothing an edit did before failing can reach the next
        // case or the last step.
        cos::Document copy = cos::copy_document(document);
        auto refused = execute_edit(copy, edit, context);
        ASSERT_FALSE(refused) << message;
        EXPECT_EQ(refused.error().message(), message);
    }
    // Comes last because the refusals still need the heading's tag. Three elements less the
    // heading leave two.
    ASSERT_TRUE(execute_edit(
        document, edits::MarkContentArtifact{{heading.number, heading.generation}}, context));
    EXPECT_EQ(a11y::collect_struct_elements(document).size(), 2u);
}

}  // namespace
}  // namespace ts::engine
