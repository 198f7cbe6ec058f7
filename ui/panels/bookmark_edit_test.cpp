// Bookmark operations on a real session: the outline edits they make, the
// rename box, and the refusals the engine reports.
#include "ui/panels/bookmark_edit.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/edit_history.hpp"
#include "inspect/bookmark_outline.hpp"
#include "organize/outline_entries.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/initial_view.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using Kind = BookmarkOp::Kind;
namespace edits = engine::edits;

// The outline as titles with their children in brackets: "a[b c] d".
std::string shape(const std::vector<inspect::OutlineNode>& nodes) {
    // Recurses into children, and puts a space only between siblings, so a leaf adds just its
    // title and the brackets show the nesting.
    std::string text;
    for (const inspect::OutlineNode& node : nodes) {
        if (!text.empty()) text += " ";
        text += node.title;
        if (!node.children.empty()) text += "[" + shape(node.children) + "]";
    }
    return text;
}

// Each test starts with a three-page document open in tab 0. Tests that loop replace the app and
// call SetUp again by hand, so one pass leaves no bookmarks, notice or rename box for the next.
class Bookmarks : public ::testing::Test {
  protected:
    void SetUp() override {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "doc.pdf", 3));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
    }
    // a[a0 a1 a2] b[b0] c d[d0[d00]] at pages 0, 1, 2.
    void add_tree() {
        // Each entry gives the parent path, title, index among the siblings and page. The order
        // matters, since a path is resolved in the outline built so far: {3, 0} for "d00" needs
        // "d" at 3 and "d0" under it. The ten adds also leave ten undo steps, which a later test
        // counts.
        const std::vector<edits::AddBookmark> adds = {
            {{}, "a", 0, 0},   {{0}, "a0", 0, 0},     {{0}, "a1", 1, 0}, {{0}, "a2", 2, 0},
            {{}, "b", 1, 1},   {{1}, "b0", 0, 1},     {{}, "c", 2, 2},   {{}, "d", 3, 2},
            {{3}, "d0", 0, 2}, {{3, 0}, "d00", 0, 2},
        };
        for (const auto& add : adds)
            ASSERT_TRUE(apply_edit(edit_scope(app), add)) << *app.notice.notice;
    }
    std::string outline() {
        return shape(tab_session(app.documents, 0)->structure.inspected.outline);
    }
    std::string notice() { return app.notice.notice.value_or(""); }

    TestFolder folder;
    App app = default_app();
};

// Covers both timings of the add, because the rename box is opened by the callback that runs once
// the edit has landed, not by the operation itself.
TEST_F(Bookmarks, ANewBookmarkGoesLastAndOpensTheRenameBox) {
    for (const bool long_edit : {false, true}) {
        SCOPED_TRACE(long_edit ? "the add outlives the frame's wait" : "the add ends at once");
        app = default_app();
        SetUp();
        add_tree();
        app.workspace.side_panel = kNoSidePanel;
        app.documents.tabs[0].view.current_page = 2;
        // Created only after add_tree, so the ten setup edits are not held back, and only on the
        // pass that needs a slow edit.
        std::optional<testing::HeldEdits> held;
        if (long_edit) held.emplace(app);
        apply_bookmark_edit(edit_scope(app), app.panels, {Kind::NewBookmark, {}, {}});
        // The panel switches at once, even while the add is still held.
        EXPECT_EQ(app.workspace.side_panel, kBookmarksPanel);
        if (held) {
            ASSERT_TRUE(held->running());
            EXPECT_FALSE(app.panels.bookmark_rename) << "no box before the bookmark is there";
            held->finish();
        }
        EXPECT_EQ(outline(), "a[a0 a1 a2] b[b0] c d[d0[d00]] Untitled");
        // Four top-level bookmarks, a to d, stand before it, so the new one is row 4.
        EXPECT_EQ(app.panels.bookmark_rename,
                  (BookmarkRename{{4}, "Untitled", tab_session(app.documents, 0)->edit_count}))
            << "the box remembers the document as the new bookmark left it";
    }
}

// One page and `count` top-level bookmarks "b0", "b1"... pointing at it.
std::string with_top_level_bookmarks(std::size_t count) {
    // The four fixed objects are reserved first because they refer to each other and to the items
    // before their bodies are written. The items are then added in order and take the numbers
    // after the root: with a count of 2 they are root + 1 and root + 2. The count must be at least
    // 1, or /Last would point at the root itself.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int root = pdf.reserve();
    const std::size_t first = static_cast<std::size_t>(root) + 1;  // the items follow the root
    const auto ref = [](auto number) { return std::to_string(number) + " 0 R"; };
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t item = first + i;
        std::string body = "<< /Title (b" + std::to_string(i) + ") /Parent " + ref(root) +
                           " /Dest [" + ref(page) + " /Fit]";
        // The first item has no /Prev and the last no /Next, which ends the sibling chain at both
        // ends.
        if (i > 0) body += " /Prev " + ref(item - 1);
        if (i + 1 < count) body += " /Next " + ref(item + 1);
        pdf.add(body + " >>");
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /Outlines " + ref(root) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(page, "<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 200 100] >>");
    pdf.set(root, "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(first + count - 1) +
                      " /Count " + std::to_string(count) + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

TEST(BookmarkEdit, ANewBookmarkGoesLastInTheFilePastTheListedOutline) {
    TestFolder folder;
    App app = default_app();
    // One more than the listing holds, so the inspected outline is cut short and its size no
    // longer tells where the file's outline ends.
    const std::size_t count = inspect::kMostBookmarks + 1;
    open_paths(area_scope(app),
               testing::write_file(folder.path() / "many.pdf", with_top_level_bookmarks(count)));
    ASSERT_EQ(app.documents.tabs.size(), 1u);
    ASSERT_TRUE(tab_session(app.documents, 0)->structure.inspected.outline_truncated);
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::NewBookmark, {}, {}});
    // Read from the document itself, as the inspected outline would not show the entries past its
    // limit.
    const std::vector<organize::OutlineEntry> top =
        organize::read_outline_entries(*tab_session(app.documents, 0)->document, 0).entries;
    ASSERT_EQ(top.size(), count + 1) << app.notice.notice.value_or("");
    EXPECT_EQ(top.back().title, "Untitled");
    // The bookmark that was last before the add still stands directly ahead of the new one.
    EXPECT_EQ(top[count - 1].title, "b" + std::to_string(count - 1));
}

TEST_F(Bookmarks, ARefusedNewBookmarkOpensNoRenameBox) {
    // The refusing session gets a second tab, at index 1, which must be made active because
    // operations go to the active tab.
    engine::Session view_only = testing::session_with(std::nullopt, 2);
    const DocumentId id = engine::add_session(app.documents.engine, std::move(view_only));
    app.documents.tabs.push_back(new_tab(id, {}, app.documents.default_view));
    app.documents.active_tab = 1;
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::NewBookmark, {}, {}});
    EXPECT_TRUE(notice().starts_with("Add bookmark failed: ")) << notice();
    EXPECT_FALSE(app.panels.bookmark_rename);
}

TEST_F(Bookmarks, OperationsMakeTheirOutlineEdits) {
    // Target indexes count with the moved bookmark taken out. Moving a0 down from {0, 0} asks for
    // index 1: without it the list is a1 a2, and inserting at 1 gives a1 a0 a2. Outdenting {3, 0,
    // 0} goes to parent {3} at index 1, right after d0.
    const struct {
        const char* what;
        BookmarkOp op;
        std::string outline;
    } cases[] = {
        {"move up of a first child stays first",
         {Kind::MoveUp, {1, 0}, {}},
         "a[a0 a1 a2] b[b0] c d[d0[d00]]"},
        {"move up", {Kind::MoveUp, {0, 2}, {}}, "a[a0 a2 a1] b[b0] c d[d0[d00]]"},
        {"move down", {Kind::MoveDown, {0, 0}, {}}, "a[a1 a0 a2] b[b0] c d[d0[d00]]"},
        {"indent goes to the end of the previous sibling",
         {Kind::Indent, {2}, {}},
         "a[a0 a1 a2] b[b0 c] d[d0[d00]]"},
        {"indent of a child", {Kind::Indent, {0, 2}, {}}, "a[a0 a1[a2]] b[b0] c d[d0[d00]]"},
        {"outdent lands after the former parent",
         {Kind::Outdent, {3, 0, 0}, {}},
         "a[a0 a1 a2] b[b0] c d[d0 d00]"},
        {"rename", {Kind::Rename, {1, 0}, "B zero"}, "a[a0 a1 a2] b[B zero] c d[d0[d00]]"},
        {"delete", {Kind::Delete, {0}, {}}, "b[b0] c d[d0[d00]]"},
    };
    // Every case gets a fresh tree, since its paths are only right for the unedited outline.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app = default_app();
        SetUp();
        add_tree();
        apply_bookmark_edit(edit_scope(app), app.panels, c.op);
        EXPECT_EQ(outline(), c.outline) << notice();
    }
}

// With no previous sibling, the index before 0 stays 0, so the target parent becomes {0, 0}, the
// bookmark itself. The move is still sent, and the engine's refusal leaves the outline unchanged.
TEST_F(Bookmarks, IndentOfAFirstChildIsTheEnginesRefusal) {
    add_tree();
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::Indent, {0, 0}, {}});
    EXPECT_EQ(notice(), "Move bookmark failed: a bookmark cannot be moved inside itself");
    EXPECT_EQ(outline(), "a[a0 a1 a2] b[b0] c d[d0[d00]]");
}

TEST_F(Bookmarks, StartRenameTakesTheTitleOrNothingForAMissingPath) {
    add_tree();
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::StartRename, {3, 0, 0}, {}});
    const std::uint64_t edits = tab_session(app.documents, 0)->edit_count;
    EXPECT_EQ(app.panels.bookmark_rename, (BookmarkRename{{3, 0, 0}, "d00", edits}));
    // Index 7 is past the four top-level bookmarks, so the title lookup stops there and gives an
    // empty string, yet the box still opens on that path.
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::StartRename, {7, 1}, {}});
    EXPECT_EQ(app.panels.bookmark_rename, (BookmarkRename{{7, 1}, "", edits}));
    // The ten steps are those of add_tree, so opening the box twice added none.
    EXPECT_EQ(tab_session(app.documents, 0)->undo.size(), 10u) << "no edit was made";
}

TEST_F(Bookmarks, SetDestinationTakesTheCurrentPageAndStructureShowsThePanel) {
    add_tree();
    app.documents.tabs[0].view.current_page = 2;
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::SetDestination, {0}, {}});
    const auto& first = tab_session(app.documents, 0)->structure.inspected.outline.front();
    ASSERT_TRUE(first.destination);
    EXPECT_EQ(tab_session(app.documents, 0)->undo.back().label.text, "Set bookmark destination");

    // Cleared first so the check proves that this operation opens the panel. It does so before the
    // edit is tried, so the panel shows even though the edit fails.
    app.workspace.side_panel = kNoSidePanel;
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::FromStructure, {}, {}});
    EXPECT_EQ(app.workspace.side_panel, kBookmarksPanel);
    EXPECT_TRUE(notice().starts_with("New bookmarks from structure failed: ")) << notice();
}

// The operation returns before any edit is tried, so there is not even a failure notice.
TEST(BookmarkEdit, WithoutATabNothingHappens) {
    App app = default_app();
    apply_bookmark_edit(edit_scope(app), app.panels, {Kind::NewBookmark, {}, {}});
    EXPECT_FALSE(app.notice.notice);
    EXPECT_FALSE(app.panels.bookmark_rename);
}

}  // namespace
}  // namespace ts::ui
