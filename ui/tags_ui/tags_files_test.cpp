// The Tags panel's reading of real files the tests write: the tree and the
// selected tag's content, cached per edit count; a property saved and read
// back by pdfinfo; and damaged trees that must show without hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/tags_ui/tag_properties.hpp"
#include "ui/tags_ui/tags_panel.hpp"
#include "ui/tags_ui/testing/tagged_pdf.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using a11y::testing::FileObject;

TEST(TagsPanelFiles, TheTreeIsReadOncePerEditAndASavedTitleReachesTheFile) {
    TestFolder folder;
    App app = default_app();
    app.synchronous_work = true;
    open_paths(area_scope(app),
               testing::write_file(folder.path() / "tagged.pdf", testing::tagged_pdf()));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    const engine::DocumentId id = app.documents.tabs[0].document_id;
    // Looked up anew at each use, so no reference to the session is held across the edit and the
    // polling.
    const auto session = [&]() -> engine::Session& { return *session_of(app.documents, id); };

    TagsPanelState state;
    const SharedTagTree tree = cached_tag_tree(state, session());
    ASSERT_EQ(tree->size(), 4u);
    EXPECT_EQ((*tree)[0].tag_type, "Document");
    EXPECT_EQ((*tree)[1].tag_type, "P");
    EXPECT_EQ((*tree)[1].page_index, 0u);
    EXPECT_EQ((*tree)[1].depth, 1u);
    // Shared pointers are compared, so this asks for the same list object, not for equal contents.
    EXPECT_EQ(cached_tag_tree(state, session()), tree) << "the same list while nothing changed";

    // Selecting also copies the tag's present texts into state.edited, which the change of title
    // below starts from.
    ASSERT_TRUE(select_tag(state, *tree, {7, 0}));
    const SharedTagContent content = cached_tag_content(state, session());
    ASSERT_EQ(content->size(), 1u);
    // The page index is 0 and is shown as page 1.
    EXPECT_EQ(tag_content_line(content->front()), "MCID 0 · Go to page 1 · Hello tags");
    EXPECT_EQ(cached_tag_content(state, session()), content);

    // The other four texts still equal the tag's own, so the edit built from them carries the
    // title alone.
    state.edited.title = "Greeting";
    const auto edit = build_tag_properties_edit(state.edited, (*tree)[1]);
    ASSERT_TRUE(edit);
    // Read before the edit is applied, so the rise is seen whether the edit finishes within
    // apply_edit or during the polling.
    const std::uint64_t before = session().edit_count;
    ASSERT_TRUE(apply_edit(edit_scope(app), *edit));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The deadline makes an edit that never finishes fail at the check after the loop instead of
    // hanging the test.
    while (session().edit_count == before && std::chrono::steady_clock::now() < deadline) {
        poll_running_edit(edit_scope(app));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(session().edit_count, before);
    EXPECT_EQ(session().undo.back().label.text, "Change tag properties");
    // The edit count is part of the cache's key, so the old entry no longer matches. `tree` still
    // owns the old list, so the new one cannot have been given the same address.
    const SharedTagTree after = cached_tag_tree(state, session());
    EXPECT_NE(after, tree) << "read again after the edit";
    EXPECT_EQ((*after)[1].title, "Greeting");
    // state.edited still holds "Greeting", and the tree read again now has it too, so nothing is
    // left to save.
    EXPECT_FALSE(build_tag_properties_edit(state.edited, (*after)[1]))
        << "no unsaved changes after the save";

    const std::string saved = (folder.path() / "saved.pdf").string();
    ASSERT_TRUE(save_tab(app.files.saves, area_scope(app), id, saved, true));
    // A separate program reads the saved file, so the title is checked in the file itself and not
    // in this process's memory. The quotes keep a path with spaces in one piece.
    const std::string structure = testing::command_output("pdfinfo -struct '" + saved + "'");
    EXPECT_NE(structure.find("Greeting"), std::string::npos) << structure;
}

// A file with the given structure elements under root 4, on one page.
std::string damaged_tree(std::vector<FileObject> elements, const std::string& root_kids) {
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, "<< /Type /StructTreeRoot /K " + root_kids + " >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 11 0 R >>"},
        {11, "", "/P <</MCID 0>> BDC EMC"},
    };
    objects.insert(objects.end(), elements.begin(), elements.end());
    const cos::Bytes bytes = a11y::testing::file_bytes(objects);
    return std::string(bytes.begin(), bytes.end());
}

TEST(TagsPanelFiles, DamagedTreesShowWithoutHanging) {
    // `at_most` is the number of tags that remain when each element is listed once. In the first
    // case 5 leads to 6 and 6 back to 5, so a reader that follows the loop once stops at two.
    const struct {
        const char* name;
        std::string file;
        std::size_t at_most;
    } cases[] = {
        {"a loop of kids",
         damaged_tree({{5, "<< /S /Sect /K [6 0 R] >>"}, {6, "<< /S /P /P 5 0 R /K [5 0 R 0] >>"}},
                      "[5 0 R]"),
         2},
        {"missing kids",
         damaged_tree({{5, "<< /S /Sect /K [99 0 R 6 0 R null (x)] >>"}, {6, "<< /S /P /K 0 >>"}},
                      "[5 0 R 98 0 R]"),
         2},
        {"a kid that is the root",
         damaged_tree({{5, "<< /S /Div /K [4 0 R 5 0 R] >>"}}, "[5 0 R 5 0 R]"), 2},
        {"kids that are no dictionary", damaged_tree({{5, "(text)"}}, "5 0 R"), 0},
    };
    testing::WidgetFrame ui(false, ImVec2(460.0f, 900.0f));
    for (const auto& c : cases) {
        // Each case has its own engine and its own panel state, so no cached tree or selection
        // from the case before can be taken for this one's.
        engine::Engine engine;
        const engine::DocumentId id =
            engine::testing::open_in(engine, engine::testing::shared(c.file));
        const engine::Session* session = engine::find_session(engine, id);
        ASSERT_NE(session, nullptr) << c.name;
        TagsPanelState state;
        const auto started = std::chrono::steady_clock::now();
        const SharedTagTree tree = cached_tag_tree(state, *session);
        EXPECT_LE(tree->size(), c.at_most) << c.name;
        std::string texts;
        // The first frame starts without a selection, so its content list is empty and the panel
        // then selects the first tag. From the second frame on, that tag's content is read and
        // drawn as well.
        for (int i = 0; i < 3; ++i) {
            ui.frame([&] {
                texts = logged_text([&] {
                    const SharedTagContent content = cached_tag_content(state, *session);
                    show_tags_panel(theme_palette(ui.context()), id, *tree, *content, state, true);
                });
            });
        }
        // Covers reading the tree and all three frames, so a loop followed for long in either
        // would show here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        if (tree->empty()) {
            EXPECT_NE(texts.find("This document has no editable structure tags."),
                      std::string::npos)
                << c.name;
        } else {
            // Nothing is searched for or collapsed, so the count of shown rows that the panel
            // prints equals the size of the tree.
            EXPECT_NE(texts.find(std::to_string(tree->size()) + " tags"), std::string::npos)
                << c.name << texts;
        }
    }
}

}  // namespace
}  // namespace ts::ui
