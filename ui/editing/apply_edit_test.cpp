// Edits and undo on a real session: the notices, the selection that follows
// page edits, and the vertices of a shape being placed.
#include "ui/editing/apply_edit.hpp"

#include <gtest/gtest.h>

#include <set>
#include <variant>

#include "engine/history_label.hpp"
#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/app/opening.hpp"
#include "ui/editing/closing.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

class Editing : public ::testing::Test {
  protected:
    void open(std::size_t pages) {
        open_paths(app, testing::write_pdf(folder.path() / "doc.pdf", pages));
        ASSERT_EQ(app.tabs.size(), 1u);
    }
    DocumentTab& tab() { return app.tabs[0]; }

    TestFolder folder;
    App app = default_app();
};

TEST_F(Editing, WithoutATabNothingIsAppliedOrShown) {
    EXPECT_FALSE(apply_edit(app, engine::edits::SetInfo{"Title", "x"}));
    EXPECT_FALSE(app.notice.notice);
}

TEST_F(Editing, ARefusalNamesTheStepAndDropsOnlyShapesNotYetAdded) {
    open(1);
    tab().comment_layer.recent_shapes = {DrawnShape{{}, 0, 0, true}, DrawnShape{{}, 0, 0, false}};
    const engine::DocumentEdit refused = engine::edits::SetInfo{"", "x"};
    EXPECT_FALSE(apply_edit(app, refused));
    ASSERT_TRUE(app.notice.notice);
    const std::string label = tr_step_label(engine::history_label(refused));
    EXPECT_TRUE(app.notice.notice->starts_with(label + " failed: ")) << *app.notice.notice;
    ASSERT_EQ(tab().comment_layer.recent_shapes.size(), 1u);
    EXPECT_TRUE(tab().comment_layer.recent_shapes[0].applied);
    EXPECT_FALSE(tab_has_unsaved_changes(app, 0));

    ASSERT_TRUE(apply_edit(app, engine::edits::RotatePages{{0}, 90}));
    EXPECT_TRUE(tab().comment_layer.recent_shapes.empty()) << "another edit makes them stale";
}

TEST_F(Editing, ARefusedFillOfTheCommittedDraftReopensItsText) {
    open(1);
    const FieldDraft typed{"missing", "typed", {}, 0, {}};
    tab().last_committed_draft = typed;
    tab().pending_edit =
        engine::edits::FillField{"missing", forms::FieldValue{forms::FieldValue::Text{"typed"}}};
    EXPECT_FALSE(apply_pending_edit(app, 0));
    EXPECT_FALSE(tab().pending_edit);
    ASSERT_TRUE(tab().field_draft) << "the typed text stays open for correction";
    EXPECT_EQ(tab().field_draft->text, "typed");
    EXPECT_TRUE(apply_pending_edit(app, 0)) << "nothing waits any more";
    EXPECT_FALSE(tab().last_committed_draft);
}

TEST(RefusedEditText, OnlyGroupMovesAreExplainedInOwnWords) {
    const engine::DocumentEdit move = engine::edits::MoveObjects{};
    const engine::DocumentEdit other = engine::edits::RotatePages{{0}, 90};
    const std::string vertical = "vertical text cannot be moved in a group";
    const std::string clipping = "text used as a clipping path cannot be moved in a group";
    const struct {
        const engine::DocumentEdit* edit;
        std::string engine_text;
        std::string shown;
    } cases[] = {
        {&move, vertical, "Vertical text cannot be moved with this selection."},
        {&move, "error: " + clipping,
         "Text used as a clipping path cannot be moved with this selection."},
        {&move, "page 3 is missing",
         "These objects could not be moved. Select them again and try a smaller move."},
        {&other, vertical, vertical},
    };
    for (const auto& c : cases) EXPECT_EQ(refused_edit_text(*c.edit, c.engine_text), c.shown);
}

TEST_F(Editing, PageEditsMoveTheSelectionWithThePages) {
    open(10);
    const struct {
        const char* what;
        engine::DocumentEdit edit;
        std::set<std::uint64_t> selected;
    } cases[] = {
        {"a page moved twice counts once", engine::edits::MovePages{{3, 3}, 9}, {9}},
        {"two pages moved to the front", engine::edits::MovePages{{5, 6}, 0}, {0, 1}},
        {"a blank page past the end", engine::edits::InsertBlankPage{99}, {10}},
        {"copies placed together", engine::edits::DuplicatePages{2, {0, 1}}, {2, 3}},
        {"deleted pages", engine::edits::DeletePages{{0}}, {}},
    };
    for (const auto& c : cases) {
        tab().selected_pages = {4};
        ASSERT_TRUE(apply_edit(app, c.edit)) << c.what << ": " << *app.notice.notice;
        EXPECT_EQ(tab().selected_pages, c.selected) << c.what;
    }
}

TEST_F(Editing, UndoTakesBackAVertexBeforeTheDocumentsLastStep) {
    open(1);
    ASSERT_TRUE(apply_edit(app, engine::edits::RotatePages{{0}, 90}));
    tab().comment_layer.drag = CommentTrail{CommentKind::Cloud, 0, {{1, 1}, {2, 2}, {3, 3}}};
    undo(app);
    ASSERT_TRUE(std::holds_alternative<CommentTrail>(tab().comment_layer.drag));
    EXPECT_EQ(std::get<CommentTrail>(tab().comment_layer.drag).points.size(), 2u);
    EXPECT_TRUE(tab_session(app, 0)->dirty) << "the rotation is not undone";
    undo(app);
    undo(app);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(tab().comment_layer.drag))
        << "the last vertex ends the drawing";
    EXPECT_TRUE(tab_session(app, 0)->dirty);

    tab().comment_layer.drag = CommentTrail{CommentKind::Drawing, 0, {{1, 1}, {2, 2}}};
    tab().comments_panel.selected = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    undo(app);
    EXPECT_FALSE(tab_session(app, 0)->dirty) << "a freehand stroke leaves undo to the document";
    EXPECT_FALSE(tab().comments_panel.selected);
    EXPECT_EQ(app.notice.notice, "Undid Rotate page");
    redo(app);
    EXPECT_EQ(app.notice.notice, "Redid Rotate page");
    undo(app);
    undo(app);
    EXPECT_EQ(app.notice.notice, "nothing to undo");
}

}  // namespace
}  // namespace ts::ui
