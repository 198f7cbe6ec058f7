// Edits and undo on a real session: the notices, the selection that follows
// page edits, and the vertices of a shape being placed.
#include "ui/editing/apply_edit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <variant>

#include "annot/new_comment.hpp"
#include "base/log.hpp"
#include "engine/history_label.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/testing/fake_textures.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/edit_follow_up_record.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/testing/finished_reloads.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The edit that adds a comment of the default look on the page.
engine::DocumentEdit added_comment(std::uint64_t page, annot::NewCommentKind kind,
                                   std::string contents) {
    // The kind is taken by value and moved in, so a caller can pass any of the comment kinds
    // directly. The page arrives as the 64-bit number the tabs use and is cast to the
    // `std::size_t` the comment stores.
    annot::NewComment comment;
    comment.contents = std::move(contents);
    comment.kind = std::move(kind);
    comment.page = static_cast<std::size_t>(page);
    // Nothing is changed yet: the result is just the description of a step, which takes effect
    // when a test hands it to `apply_edit` or parks it in `pending_edit`.
    return engine::edits::AddComment{std::move(comment)};
}

// Each test gets a new folder and a new App, so tabs, notices and the chosen tool start from their
// defaults. `tab()` and `session()` read the first tab without checking it, so a test must call
// `open` or `open_form` before using them.
class Editing : public ::testing::Test {
  protected:
    void open(std::size_t pages) {
        // Goes through the same opening path as a file the user picks. The name "doc.pdf" matters:
        // the log test expects it in the refusal line.
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "doc.pdf", pages));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
    }
    // A one-page form whose text field "name" holds "old".
    void open_form() {
        // Object 10 is listed both as a field and as a page annotation because one merged
        // dictionary plays both parts, so filling the field also changes what page 0 draws.
        forms::testing::PageForm form;
        form.fields = "10 0 R";
        form.annots = "10 0 R";
        form.objects = {
            {10, forms::testing::merged_widget("name", "20 150 180 170",
                                               "/FT /Tx /V (old) /DA (/Helv 0 Tf 0 g)")}};
        const DocumentId id = engine::testing::open_in(
            app.documents.engine, engine::testing::shared(form.pdf().finish()));
        // The session is opened straight from memory, past `open_paths`, so the tab has to be
        // built from the session's pages and made active by hand. Without the active tab,
        // `apply_edit` would return false.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session_of(app.documents, id)), app.documents.default_view));
        app.documents.active_tab = 0;
    }
    DocumentTab& tab() { return app.documents.tabs[0]; }
    // What the comment tools keep in the tab.
    CommentLayerState& comment_layer_state() { return tool_record<CommentLayerState>(tab()); }
    const engine::Session& session() { return *tab_session(app.documents, 0); }
    // The text "hello" is part of the setup: a comment that already has text is selected after the
    // edit, but its note is not opened for typing as it is for a bare highlight.
    engine::DocumentEdit note(std::uint64_t page) {
        return added_comment(page, annot::kinds::StickyNote{annot::NoteIcon::Comment, {50, 50}},
                             "hello");
    }
    // Every page holds a fresh image; the tab's whole-refresh mark is off.
    void hold_fresh_images() {
        // Gives each page an entry in the image cache. `stale_pages` looks at cached images alone,
        // so a page without an entry could not show up as stale, and marks left by an earlier edit
        // would be counted again.
        for (std::uint64_t p = 0; p < tab().view.page_count; ++p)
            tab().caches.page_images[p] = PageImage{};
        tab().document_changed = false;
    }
    std::set<std::uint64_t> stale_pages() {
        std::set<std::uint64_t> pages;
        for (const auto& [page, image] : tab().caches.page_images)
            if (image.stale) pages.insert(page);
        return pages;
    }

    // Declared before the App, so it is destroyed after it: the folder is still there while the
    // App and its open documents are torn down.
    TestFolder folder;
    App app = default_app();
};

// A false result does not imply a notice. With no active tab there is no refusal to explain, so a
// caller must not count on a message being there.
TEST_F(Editing, WithoutATabNothingIsAppliedOrShown) {
    EXPECT_FALSE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "x"}));
    EXPECT_FALSE(app.notice.notice);
}

TEST_F(Editing, ARefusalNamesTheStepAndDropsOnlyShapesNotYetAdded) {
    open(1);
    // The last value of each shape is its `applied` mark. The first shape already belongs to the
    // document and the second still waits for its edit, so a refusal drops the second and keeps
    // the first.
    comment_layer_state().recent_shapes = {DrawnShape{{}, 0, 0, true}, DrawnShape{{}, 0, 0, false}};
    const engine::DocumentEdit refused = engine::edits::SetInfo{"", "x"};
    EXPECT_FALSE(apply_edit(edit_scope(app), refused));
    ASSERT_TRUE(app.notice.notice);
    const std::string label = tr_step_label(engine::history_label(refused));
    EXPECT_TRUE(app.notice.notice->starts_with(label + " failed: ")) << *app.notice.notice;
    ASSERT_EQ(comment_layer_state().recent_shapes.size(), 1u);
    EXPECT_TRUE(comment_layer_state().recent_shapes[0].applied);
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));

    // An edit that succeeds clears the whole list, including the applied shape that survived the
    // refusal above.
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    EXPECT_TRUE(comment_layer_state().recent_shapes.empty()) << "another edit makes them stale";
}

// The sink is a free function with no state of its own, so the lines live in static storage. They
// outlast a single test, which is why the test that reads them clears them first.
std::vector<std::string>& logged_lines() {
    static std::vector<std::string> lines;
    return lines;
}

// Target and message are copied into one new string, so a kept line does not depend on the record
// after the call returns.
void keep_log_line(const base::LogRecord& record) {
    logged_lines().push_back(std::string(record.target) + ": " + std::string(record.message));
}

// A refusal the user is shown is in the log too, with the document's name.
TEST_F(Editing, ARefusalIsLoggedWithTheFileName) {
    open(1);
    logged_lines().clear();
    base::set_log_sink(keep_log_line, base::LogLevel::info);
    const engine::DocumentEdit refused = engine::edits::SetInfo{"", "x"};
    EXPECT_FALSE(apply_edit(edit_scope(app), refused));
    // The sink is taken out before the checks, right after the one edit of interest, so nothing
    // later in the run is collected here.
    base::set_log_sink(nullptr, base::LogLevel::warn);
    // The log line carries the label's own text, while the notice carries the same label passed
    // through `tr_step_label`. The two can differ when the interface runs in another language.
    const std::string label = engine::history_label(refused).text;
    const auto line = std::ranges::find_if(logged_lines(), [&](const std::string& l) {
        return l.starts_with("tessolan::edit: " + label + " refused in doc.pdf: ");
    });
    EXPECT_NE(line, logged_lines().end()) << ::testing::PrintToString(logged_lines());
}

TEST_F(Editing, ARefusedFillOfTheCommittedDraftReopensItsText) {
    open(1);
    const FieldDraft typed{"missing", "typed", {}, 0, {}};
    // The committed draft and the waiting fill name the same field and carry the same text. That
    // match is what lets the refusal be traced back to the draft and its typed text be put back.
    tab().last_committed_draft = typed;
    tab().pending_edit =
        engine::edits::FillField{"missing", forms::FieldValue{forms::FieldValue::Text{"typed"}}};
    EXPECT_FALSE(apply_pending_edit(edit_scope(app), 0));
    // The waiting edit is used up even when it is refused. Otherwise the next commit would try the
    // same refused fill again, and the second call below could not return true.
    EXPECT_FALSE(tab().pending_edit);
    ASSERT_TRUE(tab().field_draft) << "the typed text stays open for correction";
    EXPECT_EQ(tab().field_draft->text, "typed");
    EXPECT_TRUE(tab().field_draft->keep_open);
    EXPECT_TRUE(apply_pending_edit(edit_scope(app), 0)) << "nothing waits any more";
    EXPECT_FALSE(tab().last_committed_draft);
}

TEST(RefusedEditText, OnlyGroupMovesAreExplainedInOwnWords) {
    // An empty move is enough, since the wording depends on the kind of edit and the engine's text
    // and not on which objects were to be moved.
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
    // The same "vertical text" message is reworded for the move but passed through unchanged for
    // the rotation. The "error: " prefix in the second case shows that the known phrase is looked
    // for inside the text, not compared with the whole of it. An unknown reason for a move gets
    // the general advice.
    for (const auto& c : cases) EXPECT_EQ(refused_edit_text(*c.edit, c.engine_text), c.shown);
}

TEST_F(Editing, PageEditsMoveTheSelectionWithThePages) {
    open(10);
    // The cases run in order on one document, so the page count carries over: 10 pages through
    // both moves, 11 after the blank page, 13 after the two copies and 12 after the deletion. The
    // blank page asked for at 99 therefore lands at the end, index 10.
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
        // Page 4 is selected anew before each edit, so the expected set can come only from that
        // edit. In the last case page 4 itself is not deleted, yet the selection still ends up
        // empty.
        tab().selected_pages = {4};
        // The notice is read only when the check fails. A refusal has set it by then, so the
        // optional is not dereferenced while empty.
        ASSERT_TRUE(apply_edit(edit_scope(app), c.edit)) << c.what << ": " << *app.notice.notice;
        EXPECT_EQ(tab().selected_pages, c.selected) << c.what;
    }
}

TEST_F(Editing, UndoTakesBackAVertexBeforeTheDocumentsLastStep) {
    open(1);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    // The rotation above gives the document a step that undo could take. With a trail of three
    // points in progress, the first undo leaves two points and the rotation untouched.
    comment_layer_state().drag = CommentTrail{CommentKind::Cloud, 0, {{1, 1}, {2, 2}, {3, 3}}};
    undo(edit_scope(app), app.combine);
    ASSERT_TRUE(std::holds_alternative<CommentTrail>(comment_layer_state().drag));
    EXPECT_EQ(std::get<CommentTrail>(comment_layer_state().drag).points.size(), 2u);
    EXPECT_TRUE(tab_session(app.documents, 0)->dirty) << "the rotation is not undone";
    undo(edit_scope(app), app.combine);
    // Of the two points left, one undo takes the trail to a single point and the next ends it. The
    // document stays dirty throughout, so no undo spills over from the trail into the rotation.
    undo(edit_scope(app), app.combine);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(comment_layer_state().drag))
        << "the last vertex ends the drawing";
    EXPECT_TRUE(tab_session(app.documents, 0)->dirty);

    // A freehand stroke is held in the same `CommentTrail` type as the cloud, so the kind decides
    // whether undo removes a point or goes on to the document's history.
    comment_layer_state().drag = CommentTrail{CommentKind::Drawing, 0, {{1, 1}, {2, 2}}};
    tab().comment_selection.selected = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    undo(edit_scope(app), app.combine);
    EXPECT_FALSE(tab_session(app.documents, 0)->dirty)
        << "a freehand stroke leaves undo to the document";
    EXPECT_FALSE(tab().comment_selection.selected);
    EXPECT_EQ(app.notice.notice, "Undid Rotate page");
    redo(edit_scope(app), app.combine);
    EXPECT_EQ(app.notice.notice, "Redid Rotate page");
    // The redo put the rotation back as the one step that can be undone. This undo uses it up, and
    // the following one finds an empty history and says so.
    undo(edit_scope(app), app.combine);
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(app.notice.notice, "Nothing to undo") << "as the Undo command's own check says";
}

TEST_F(Editing, AnEditRedrawsOnlyWhatItTouched) {
    open(3);
    const struct {
        const char* what;
        engine::DocumentEdit edit;
        std::set<std::uint64_t> stale;
        bool whole_tab;
    } cases[] = {
        {"a note on page 1", note(1), {1}, false},
        {"a comment deleted on page 2", engine::edits::DeleteComment{2, 0}, {2}, false},
        {"a page rotated", engine::edits::RotatePages{{0}, 90}, {0, 1, 2}, true},
        {"the title", engine::edits::SetInfo{"Title", "x"}, {0, 1, 2}, true},
    };
    // Puts a comment on page 2 beforehand, so that the deletion case has one at index 0 to remove.
    ASSERT_TRUE(apply_edit(edit_scope(app), note(2)));
    for (const auto& c : cases) {
        // Every case starts from fresh images, as the marks of the case before would otherwise add
        // up. Rotating page 0 alone still marks all three pages, because that edit refreshes the
        // whole tab, while a note marks just its own page.
        hold_fresh_images();
        ASSERT_TRUE(apply_edit(edit_scope(app), c.edit)) << c.what << ": " << *app.notice.notice;
        EXPECT_EQ(stale_pages(), c.stale) << c.what;
        EXPECT_EQ(tab().document_changed, c.whole_tab) << c.what;
    }
}

TEST_F(Editing, AFieldFillRedrawsTheFieldsPageAndMarksItsValueStaleUntilAFreshImage) {
    open_form();
    hold_fresh_images();
    ASSERT_TRUE(apply_edit(
        edit_scope(app),
        engine::edits::FillField{"name", forms::FieldValue{forms::FieldValue::Text{"new"}}}));
    EXPECT_EQ(stale_pages(), (std::set<std::uint64_t>{0}));
    EXPECT_FALSE(tab().document_changed) << "not a whole-tab refresh";
    using Stale = std::set<std::pair<std::string, std::uint64_t>>;
    // The entry pairs the field's name with its page. It remains after the edit has been applied
    // and goes once the reload has finished.
    EXPECT_EQ(tab().caches.stale_field_values, (Stale{{"name", 0}}));
    revert_to_saved(app.files.reloads, area_scope(app));
    testing::finish_reloads(app);
    EXPECT_TRUE(tab().caches.stale_field_values.empty());
}

// The fill succeeds although the font lacks the character: the value is stored, and the widget is
// listed in `undrawn_widgets`. So a notice can also accompany an edit that was applied.
TEST_F(Editing, AFieldFontWithoutTheCharacterIsExplained) {
    open_form();
    ASSERT_TRUE(apply_edit(
        edit_scope(app),
        engine::edits::FillField{"name", forms::FieldValue{forms::FieldValue::Text{"\u4e2d"}}}));
    ASSERT_FALSE(session().undrawn_widgets.empty());
    EXPECT_EQ(app.notice.notice,
              "This field's font can't draw \u201c\u4e2d\u201d (U+4E2D), so Tessolan shows ? in "
              "its place. The value is saved, and other PDF viewers redraw the field from it.");
}

TEST_F(Editing, AFillOfTheOpenFieldUpdatesItsEditorOnlyWhenKeptOpen) {
    open_form();
    for (const bool keep_open : {false, true}) {
        const std::string value = keep_open ? "second" : "first";
        // A new draft is made each round with "old" as its opening value, even though the document
        // holds "first" by the second round. The round without `keep_open` leaves that value
        // alone; the round with it replaces it with "second", the value just applied.
        tab().field_draft = FieldDraft{"name", value, {"old"}, 0, {}, keep_open};
        tab().last_committed_draft = tab().field_draft;
        tab().pending_edit =
            engine::edits::FillField{"name", forms::FieldValue{forms::FieldValue::Text{value}}};
        ASSERT_TRUE(apply_pending_edit(edit_scope(app), 0)) << *app.notice.notice;
        const std::vector<std::string> expected =
            keep_open ? std::vector<std::string>{value} : std::vector<std::string>{"old"};
        EXPECT_EQ(tab().field_draft->values_at_open, expected) << keep_open;
    }
}

TEST_F(Editing, AnAddedCommentIsSelectedUnlessTheDrawingToolGoesOn) {
    open(2);
    ASSERT_TRUE(apply_edit(edit_scope(app), note(1)));
    // The second note on the same page makes the check meaningful: the selection has to move from
    // the first note to the one just added.
    ASSERT_TRUE(apply_edit(edit_scope(app), note(1)));
    const std::optional<CommentKey> second = tab().comment_selection.selected;
    ASSERT_TRUE(second);
    EXPECT_EQ(second->first, 1u);
    EXPECT_TRUE(tab().comment_selection.reveal_selected);
    EXPECT_FALSE(tab().comment_selection.edit_target) << "a note has its text";
    // Found in the records the panel shows next, read once for the edit.
    const engine::Session* session = session_of(app.documents, tab().document_id);
    ASSERT_TRUE(session);
    // The records carry the edit count they were read at. A count equal to the session's means the
    // list already includes this edit and need not be read again for the panel.
    EXPECT_EQ(tab().comment_reading.records_edit, session->edit_count);
    EXPECT_EQ(tab().comment_reading.records.size(), 2u);

    // This highlight has empty contents, so besides being selected it opens its note, while the
    // keyboard stays with the document.
    ASSERT_TRUE(apply_edit(edit_scope(app), added_comment(0,
                                                          annot::kinds::TextMarkup{
                                                              annot::MarkupStyle::Highlight,
                                                              {{20, 60, 120, 60, 20, 40, 120, 40}}},
                                                          "")));
    ASSERT_TRUE(tab().comment_selection.selected);
    EXPECT_EQ(tab().comment_selection.selected->first, 0u);
    ASSERT_TRUE(tab().comment_selection.edit_target) << "a bare highlight opens its note";
    const CommentEditTarget& opened = *tab().comment_selection.edit_target;
    EXPECT_EQ(CommentKey(opened.page, opened.index), *tab().comment_selection.selected);
    EXPECT_EQ(opened.text, "");
    EXPECT_FALSE(opened.takes_keyboard)
        << "the keys that undo the highlight must still reach the document";

    // With the drawing tool active, the new stroke is not selected, and the highlight selected by
    // the edit before is let go as well.
    app.workspace.page_tool =
        PageTool{PageToolKind::Comment, static_cast<std::uint8_t>(CommentKind::Drawing)};
    ASSERT_TRUE(apply_edit(edit_scope(app),
                           added_comment(0, annot::kinds::Drawing{{{{10, 10}, {50, 50}}}}, "")));
    EXPECT_FALSE(tab().comment_selection.selected) << "the next stroke may follow";
}

TEST_F(Editing, AWaitingCommentIsSelectedAndItsOneShotToolLeft) {
    open(3);
    const PageTool note_tool{PageToolKind::Comment, static_cast<std::uint8_t>(CommentKind::Note)};
    app.workspace.page_tool = note_tool;
    tab().pending_edit = note(2);
    // The mark travels with the waiting edit: once the comment has been added, it tells the
    // follow-up to go back to the Select tool. It is cleared in the same step so that a later edit
    // does not change the tool.
    tool_record<EditFollowUpRecord>(tab()).one_shot_tool = true;
    ASSERT_TRUE(apply_pending_edit(edit_scope(app), 0));
    ASSERT_TRUE(tab().comment_selection.selected);
    EXPECT_EQ(tab().comment_selection.selected->first, 2u);
    EXPECT_FALSE(tool_record<EditFollowUpRecord>(tab()).one_shot_tool);
    EXPECT_EQ(app.workspace.page_tool, PageTool::Select);

    // `keep_tool_selected` overrides the return to Select, but the one-shot mark is cleared either
    // way.
    for (const bool keep : {false, true}) {
        app.workspace.page_tool = note_tool;
        app.comment_tools.keep_tool_selected = keep;
        tool_record<EditFollowUpRecord>(tab()).one_shot_tool = true;
        ASSERT_TRUE(apply_edit(edit_scope(app), note(0)));
        EXPECT_FALSE(tool_record<EditFollowUpRecord>(tab()).one_shot_tool);
        EXPECT_EQ(app.workspace.page_tool, keep ? note_tool : PageTool::Select) << keep;
    }
}

// `top` is the upper edge of a band 20 units high, so 60 covers 40 to 60, 120 covers 100 to 120
// and 180 covers 160 to 180. The highlights in the test below do not overlap.
engine::DocumentEdit bare_highlight(double top) {
    return added_comment(
        0,
        annot::kinds::TextMarkup{annot::MarkupStyle::Highlight,
                                 {{20, top, 120, top, 20, top - 20, 120, top - 20}}},
        "");
}

TEST_F(Editing, AHighlightsNoteWaitsWhileANoteIsTypedAndUndoClosesAnEmptyOne) {
    open(1);
    ASSERT_TRUE(apply_edit(edit_scope(app), bare_highlight(60)));
    ASSERT_TRUE(tab().comment_selection.edit_target);
    // The index is copied, because later edits may point the target at another comment.
    const std::uint64_t first = tab().comment_selection.edit_target->index;
    tab().comment_selection.edit_target->text = "typed";
    ASSERT_TRUE(apply_edit(edit_scope(app), bare_highlight(120)));
    EXPECT_EQ(tab().comment_selection.edit_target->index, first) << "the typed note stays";
    EXPECT_EQ(tab().comment_selection.edit_target->text, "typed");

    tab().comment_selection.edit_target->text = "";
    ASSERT_TRUE(apply_edit(edit_scope(app), bare_highlight(180)));
    EXPECT_NE(tab().comment_selection.edit_target->index, first) << "an empty note moves on";
    undo(edit_scope(app), app.combine);
    EXPECT_FALSE(tab().comment_selection.edit_target) << "its highlight is gone";
    EXPECT_EQ(app.notice.notice, "Undid Add highlight");

    ASSERT_TRUE(apply_edit(edit_scope(app), bare_highlight(180)));
    tab().comment_selection.edit_target->text = "kept";
    // Undo removes the highlight, but the note box with typed text stays, unlike the empty one
    // above. Code that reads the edit target must therefore expect it to outlive its comment.
    undo(edit_scope(app), app.combine);
    ASSERT_TRUE(tab().comment_selection.edit_target) << "typed text is never dropped";
    EXPECT_EQ(tab().comment_selection.edit_target->text, "kept");

    ASSERT_TRUE(apply_edit(edit_scope(app), note(0)));
    EXPECT_EQ(tab().comment_selection.edit_target->text, "kept") << "a note has its own text";
}

TEST_F(Editing, TheAreaHighlightToolIsGivenUpAfterItsHighlightUnlessKept) {
    open(1);
    const PageTool highlight = comment_page_tool(static_cast<std::uint8_t>(CommentKind::Highlight));
    for (const bool keep : {false, true}) {
        app.workspace.page_tool = highlight;
        app.comment_tools.keep_tool_selected = keep;
        tab().page_tools.marked_area = MarkedArea{0, {{20, 60, 120, 60, 20, 40, 120, 40}}};
        // Carries out the marked area as a request of the page tools. The highlight is applied
        // within this call, so no edit is left waiting and the tool has already been given up or
        // kept when it returns.
        carry_out_page_tool_requests(area_scope(app), page_tool_areas(app), 0);
        EXPECT_FALSE(tab().pending_edit) << keep;
        EXPECT_TRUE(tab().comment_selection.selected) << "the highlight was added";
        EXPECT_FALSE(tool_record<EditFollowUpRecord>(tab()).one_shot_tool);
        EXPECT_EQ(app.workspace.page_tool, keep ? highlight : PageTool::Select) << keep;
    }
}

TEST_F(Editing, ARefusedCommentKeepsItsToolForTheNextTry) {
    open(1);
    const PageTool note_tool{PageToolKind::Comment, static_cast<std::uint8_t>(CommentKind::Note)};
    app.workspace.page_tool = note_tool;
    tool_record<EditFollowUpRecord>(tab()).one_shot_tool = true;
    // The document has one page, so a note on page 7 is refused. The one-shot mark must go even
    // so: if it stayed, the rotation below would be taken for the awaited comment and would switch
    // the tool to Select.
    EXPECT_FALSE(apply_edit(edit_scope(app), note(7)));
    EXPECT_FALSE(tool_record<EditFollowUpRecord>(tab()).one_shot_tool);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::RotatePages{{0}, 90}));
    EXPECT_EQ(app.workspace.page_tool, note_tool) << "another edit does not give the tool up";
}

TEST_F(Editing, TheMovedItemKeepsItsEditOnlyThroughItsOwnChange) {
    open(2);
    edit::AddedText box;
    box.text = "box";
    box.rect = {20, 40, 120, 60};
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::AddText{box, 1})) << *app.notice.notice;
    const auto item_edit = [&](std::uint64_t ordinal, bool with_preview) {
        // Stamped with the session's present edit count, the state the held item was taken from.
        // The preview is optional so that a case can leave it out.
        AddedItemEdit e{1, ordinal, session().edit_count, box.rect, false, std::nullopt};
        if (with_preview) e.preview = testing::CountingTextures::nth(5);
        return e;
    };
    edit::AddedText moved = box;
    moved.rect = {30, 50, 130, 70};

    tool_record<EditingTabRecord>(tab()).added_item_edit = item_edit(0, true);
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::EditAddedItem{moved, 1, 0}))
        << *app.notice.notice;
    ASSERT_TRUE(tool_record<EditingTabRecord>(tab()).added_item_edit);
    // After its own change the held edit is carried forward: its counter moves to the new edit
    // count and its rectangle to the applied one, so the next drag starts from the current state.
    EXPECT_EQ(tool_record<EditingTabRecord>(tab()).added_item_edit->edit_counter,
              session().edit_count);
    EXPECT_EQ(tool_record<EditingTabRecord>(tab()).added_item_edit->rect, moved.rect);
    EXPECT_TRUE(tool_record<EditingTabRecord>(tab()).added_item_edit->rect_changed);
    EXPECT_TRUE(tool_record<EditingTabRecord>(tab()).added_item_edit->preview);

    // Staying held takes both conditions: the edit must be the item's own change and a preview
    // must be there. Each case lacks one of them.
    const struct {
        const char* what;
        AddedItemEdit held;
        engine::DocumentEdit edit;
    } ended[] = {
        {"no page held without the item", item_edit(0, false),
         engine::edits::EditAddedItem{box, 1, 0}},
        {"another edit", item_edit(0, true), engine::edits::RotatePages{{0}, 90}},
    };
    for (const auto& c : ended) {
        tool_record<EditingTabRecord>(tab()).added_item_edit = c.held;
        ASSERT_TRUE(apply_edit(edit_scope(app), c.edit)) << c.what << ": " << *app.notice.notice;
        EXPECT_FALSE(tool_record<EditingTabRecord>(tab()).added_item_edit) << c.what;
    }
}

TEST(AddedItemEdit, EndingItFreesThePageRenderedWithoutTheItem) {
    const ImTextureID preview = testing::CountingTextures::nth(9);
    const engine::DocumentEdit own = engine::edits::EditAddedItem{edit::AddedText{}, 1, 2};
    const struct {
        const char* what;
        engine::DocumentEdit edit;
        bool kept;
    } cases[] = {
        {"its own change", own, true},
        {"another item's change", engine::edits::EditAddedItem{edit::AddedText{}, 1, 3}, false},
        {"the same ordinal on another page", engine::edits::EditAddedItem{edit::AddedText{}, 0, 2},
         false},
        {"a deletion of the item", engine::edits::DeleteAddedItem{1, 2}, false},
    };
    for (const auto& c : cases) {
        testing::CountingTextures textures;
        // The held item is ordinal 2 on page 1, taken at edit count 4. Both page and ordinal must
        // match, and the edit must be a change, so ordinal 3, page 0 and the deletion each end it.
        std::optional<AddedItemEdit> held = AddedItemEdit{1, 2, 4, {}, false, preview};
        settle_added_item_edit(held, c.edit, 5, &textures);
        EXPECT_EQ(held.has_value(), c.kept) << c.what;
        EXPECT_EQ(textures.released.size(), c.kept ? 0u : 1u) << c.what;
        // The list is empty when the item was kept, so its first entry may be read only in the
        // other cases.
        if (!c.kept) {
            EXPECT_EQ(textures.released[0], preview) << c.what;
        }
    }
    std::optional<AddedItemEdit> held = AddedItemEdit{1, 2, 4, {}, false, preview};
    settle_added_item_edit(held, own, 5, nullptr);
    EXPECT_EQ(held->edit_counter, 5u) << "kept without a window too";
}

TEST_F(Editing, ACommentDragEndsWithAnyEditButItsOwn) {
    open(1);
    ASSERT_TRUE(apply_edit(edit_scope(app), note(0)));
    // A copy of the key, since the selection it comes from can change with later edits. The drag
    // and the move below must name the same comment for the drag to survive.
    const CommentKey added = *tab().comment_selection.selected;
    comment_layer_state().drag = CommentMove{added.first, added.second, {}};
    ASSERT_TRUE(
        apply_edit(edit_scope(app), engine::edits::MoveComment{added.first, added.second, 5, 5}));
    EXPECT_TRUE(std::holds_alternative<CommentMove>(comment_layer_state().drag));
    ASSERT_TRUE(apply_edit(edit_scope(app), engine::edits::SetInfo{"Title", "x"}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(comment_layer_state().drag));
}

TEST_F(Editing, UndoAndRedoOnTheCombineTabStepThroughItsFileList) {
    EXPECT_FALSE(app.documents.active_tab);
    const auto named = [](std::string name, std::uint64_t id) {
        CombineEntry entry;
        entry.name = std::move(name);
        entry.id = entry.render_key = id;
        return entry;
    };
    app.combine.combine_files = {named("a.pdf", 0), named("b.pdf", 1)};
    // The saved step holds the list with a.pdf alone, id 0 selected and sort column 1. Undo swaps
    // it with the current list of two files and no selection, which is what redo brings back
    // later.
    app.combine.undo_steps.push_back({{named("a.pdf", 0)}, {0}, 1, 1});
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(app.combine.combine_files.size(), 2u) << "the Combine tab is closed";
    EXPECT_FALSE(app.notice.notice);

    app.documents.combine_tab_open = app.documents.combine_tab_selected = true;
    // An open unlock prompt holds undo back without using up the step: once the prompt is reset,
    // the same undo succeeds.
    app.combine.unlock_prompt = UnlockPrompt{{1}, {}, std::nullopt, {0.0f, 0.0f}, false, false};
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(app.combine.combine_files.size(), 2u) << "not while the unlock prompt is open";
    app.combine.unlock_prompt.reset();
    undo(edit_scope(app), app.combine);
    ASSERT_EQ(app.combine.combine_files.size(), 1u);
    EXPECT_EQ(app.combine.selection, (std::set<std::uint64_t>{0}));
    EXPECT_EQ(app.combine.sort_column, 1);
    EXPECT_EQ(app.combine.list_revision, 1u);
    // The single step is used up, so the list stays as it is. No "Nothing to undo" notice appears
    // here, unlike on a document tab.
    undo(edit_scope(app), app.combine);
    EXPECT_EQ(app.combine.combine_files.size(), 1u) << "an empty history is silent";
    redo(edit_scope(app), app.combine);
    ASSERT_EQ(app.combine.combine_files.size(), 2u);
    EXPECT_EQ(app.combine.combine_files[1].name, "b.pdf");
    EXPECT_TRUE(app.combine.selection.empty());
    // Redo puts the step back on the undo side, so the same change can be undone again.
    EXPECT_EQ(app.combine.undo_steps.size(), 1u);
    EXPECT_FALSE(app.notice.notice);
}

}  // namespace
}  // namespace ts::ui
