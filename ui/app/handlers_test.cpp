// The handlers of the file, edit, view, page and help commands, run through
// the dispatcher on tabs made here.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The member order matters: app refers into frames, so frames has to be built first, and folder is
// destroyed last, after the program that opened files in it.
class Handlers : public ::testing::Test {
  protected:
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // Opens a real file of `pages` pages as the active tab.
    DocumentTab& add_tab(const std::string& name, std::size_t pages = 10) {
        // The expectation below doesn't stop the function, as GoogleTest's ASSERT macros can't be
        // used where a value is returned. The lookup therefore falls back to tab 0, and at()
        // throws if there is no tab at all.
        open_paths(area_scope(app), testing::write_pdf(folder.path() / name, pages));
        EXPECT_TRUE(app.documents.active_tab);
        return app.documents.tabs.at(app.documents.active_tab.value_or(0));
    }
};

// With an empty list both commands still return true and only the notice tells the outcome. The
// notice is reset between them, so the second check can't pass on the first one's text.
TEST_F(Handlers, OpenRecentOpensTheNewestOrSaysThereIsNone) {
    EXPECT_TRUE(run_command(app, "file.open_recent"));
    EXPECT_EQ(app.notice.notice, "No recent files");
    app.notice.notice.reset();
    EXPECT_TRUE(run_command(app, "file.clear_recent"));
    EXPECT_EQ(app.notice.notice, "No recent files");

    // Two entries make the second half differ from the first: clearing a list that holds something
    // empties it and says nothing.
    app.user_settings.recent_files = {{"a.pdf", "/tmp/a.pdf", 1, 10},
                                      {"b.pdf", "/tmp/b.pdf", 1, 10}};
    app.notice.notice.reset();
    EXPECT_TRUE(run_command(app, "file.clear_recent"));
    EXPECT_TRUE(app.user_settings.recent_files.empty());
    EXPECT_FALSE(app.notice.notice);
}

// invoke_command returns true even after it has caught a fault, so its result proves little here.
// The dialog request is the real evidence, and it is reset before each command so that the
// previous case's dialog can't stand in for a missing one.
TEST_F(Handlers, DialogsOpenWithTheirPayload) {
    add_tab("a.pdf");
    struct Case {
        std::string_view id;
        Dialog kind;
        std::uint8_t payload;
    };
    const std::vector<Case> cases = {
        {"file.properties", Dialog::Properties, 0}, {"protect.properties", Dialog::Properties, 2},
        {"export.image", Dialog::Export, 0},        {"export.text", Dialog::Export, 1},
        {"export.all_images", Dialog::Export, 2},   {"file.word_count", Dialog::WordCount, 0},
        {"optimize.advanced", Dialog::Optimize, 0}, {"app.preferences", Dialog::Preferences, 0},
        {"help.shortcuts", Dialog::Shortcuts, 0},   {"help.about", Dialog::About, 0},
        {"page.split", Dialog::Split, 0},           {"page.boxes", Dialog::PageBoxes, 0},
    };
    // Seeded with a value other than the one expected at the end, so the last check shows that
    // running the commands replaced it.
    app.dialogs.dialog_states.page_boxes.boxes_loaded_kind = 1;  // loaded before
    for (const Case& c : cases) {
        app.requests.dialog.reset();
        EXPECT_TRUE(invoke_command(app, c.id)) << c.id;
        ASSERT_TRUE(app.requests.dialog) << c.id;
        EXPECT_EQ(app.requests.dialog->kind, c.kind) << c.id;
        // The payload is compared only for kinds that carry one; for the others the 0 in the table
        // is filler.
        if (carries_payload(c.kind)) {
            EXPECT_EQ(app.requests.dialog->payload, c.payload) << c.id;
        }
    }
    EXPECT_EQ(app.dialogs.dialog_states.page_boxes.boxes_loaded_kind, 5);
}

// The selection holds indexes from 0, the dialog numbers from 1. The lowest index 1 gives first
// page 2 and the highest, 8, gives last page 9; the range also spans pages between them that were
// not selected, such as page 5.
TEST_F(Handlers, NumberPagesTakesTheRangeOfTheSelection) {
    DocumentTab& tab = add_tab("a.pdf");
    tab.selected_pages = {3, 1, 8};  // pages 4, 2 and 9 counted from 1
    EXPECT_TRUE(run_command(app, "page.number"));
    EXPECT_EQ(app.dialogs.dialog_states.number_pages.first_page, 2u);
    EXPECT_EQ(app.dialogs.dialog_states.number_pages.last_page, 9u);
    ASSERT_TRUE(app.requests.dialog);
    EXPECT_EQ(app.requests.dialog->kind, Dialog::NumberPages);
}

// The update check is held to the same notice as the plain links, though it has a handler of its
// own. The list of URLs is read once after the loop, so it covers all five commands.
TEST_F(Handlers, HelpLinksOpenNothingInEveryLanguage) {
    for (const char* id :
         {"help.github", "help.discord", "help.app_page", "help.website", "help.check_updates"}) {
        app.notice.notice.reset();
        EXPECT_TRUE(run_command(app, id));
        EXPECT_EQ(app.notice.notice, "External links are disabled in Tessolan Local") << id;
    }
    EXPECT_TRUE(frames.shell.context().output_urls().empty());
}

// The steps build on one another: each command starts from the layout the one before it left. Page
// index 4 is set first, so the scroll request raised by the change to two pages can be told from a
// jump to the start.
TEST_F(Handlers, SingleAndTwoPageLayoutKeepTheCurrentPage) {
    DocumentTab& tab = add_tab("a.pdf");
    tab.view.current_page = 4;
    EXPECT_TRUE(run_command(app, "view.layout.single"));
    EXPECT_FALSE(tab.view.scroll_request) << "already single: nothing changes";
    EXPECT_TRUE(run_command(app, "view.layout.two_up"));
    EXPECT_TRUE(tab.view.two_up);
    ASSERT_TRUE(tab.view.scroll_request);
    EXPECT_EQ(tab.view.scroll_request->page, 4u);
    EXPECT_TRUE(run_command(app, "view.fit_one_page"));
    EXPECT_FALSE(tab.view.two_up);
    EXPECT_FALSE(tab.view.continuous);
    EXPECT_EQ(tab.view.zoom_mode, ZoomMode::FitPage);
    EXPECT_TRUE(run_command(app, "view.fit_width_scrolling"));
    EXPECT_TRUE(tab.view.continuous);
    EXPECT_EQ(tab.view.zoom_mode, ZoomMode::FitWidth);
}

// The end of back_history is the newest view. From page 8 with {1, 5}, stepping back gives 5, then
// 1, and then fails with nothing left. Stepping forward returns to 5 and pushes 1 back, which
// leaves {1}.
TEST_F(Handlers, ViewHistoryStepsBackAndForward) {
    DocumentTab& tab = add_tab("a.pdf");
    constexpr std::uint64_t A = 1, B = 5, C = 8;
    tab.view.current_page = C;
    tab.view.back_history = {A, B};
    EXPECT_TRUE(run_command(app, "view.previous_view"));
    EXPECT_EQ(tab.view.current_page, B);
    EXPECT_TRUE(run_command(app, "view.previous_view"));
    EXPECT_EQ(tab.view.current_page, A);
    EXPECT_FALSE(run_command(app, "view.previous_view")) << "the back history is empty";
    EXPECT_TRUE(run_command(app, "view.next_view"));
    EXPECT_EQ(tab.view.current_page, B);
    EXPECT_EQ(tab.view.back_history, (std::vector<std::uint64_t>{A}));
}

// The text typed between the two commands is the probe: advanced search needs the find bar too,
// and a bar made afresh would have lost "kept".
TEST_F(Handlers, FindOpensAnEmptyBarOnceAndAdvancedShowsTheSearchPanel) {
    DocumentTab& tab = add_tab("a.pdf");
    EXPECT_TRUE(run_command(app, "edit.find"));
    ASSERT_TRUE(tab.view.find);
    EXPECT_TRUE(tab.view.find->focus_request);
    tab.view.find->input = "kept";
    EXPECT_TRUE(run_command(app, "edit.advanced_search"));
    EXPECT_EQ(tab.view.find->input, "kept") << "an open bar keeps its state";
    EXPECT_TRUE(tab.advanced_search);
    EXPECT_EQ(app.workspace.side_panel, kSearchPanel);
}

// Read mode is a toggle, so the same command is run twice. The first run has to remember the
// comments panel for the second to restore it.
TEST_F(Handlers, ReadModeSetsThePanelAsideAndBringsItBack) {
    add_tab("a.pdf");
    show_side_panel(app.workspace, kCommentsPanel);
    // Emptied after the panel is first shown, so the comparison at the end sees only what leaving
    // read mode queued.
    app.workspace.panel_reveal_queue.clear();
    app.workspace.page_tool = PageTool::Comment;
    EXPECT_TRUE(run_command(app, "view.read_mode"));
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::Read);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
    EXPECT_EQ(app.workspace.page_tool, PageTool::None);
    EXPECT_TRUE(run_command(app, "view.read_mode"));
    EXPECT_EQ(app.workspace.mode, WorkspaceMode::All);
    EXPECT_EQ(app.workspace.side_panel, kCommentsPanel);
    EXPECT_EQ(app.workspace.panel_reveal_queue, (std::vector<PanelId>{PanelId::Inspector}));
}

// Two flags are followed separately. Hiding the comments panel sets both; showing the fields panel
// then clears right_panel_closed and leaves comments_panel_closed set.
TEST_F(Handlers, HidingTheCommentsPanelMarksItClosed) {
    show_side_panel(app.workspace, kCommentsPanel);
    EXPECT_FALSE(app.workspace.comments_panel_closed);
    show_side_panel(app.workspace, kNoSidePanel);
    EXPECT_TRUE(app.workspace.comments_panel_closed);
    EXPECT_TRUE(app.workspace.right_panel_closed);
    show_side_panel(app.workspace, kFieldsPanel);
    EXPECT_FALSE(app.workspace.right_panel_closed);
    EXPECT_TRUE(app.workspace.comments_panel_closed) << "only showing comments reopens them";
}

// With the Home page open the ring is Home, tab 0, tab 1. Forward from Home gives 0, backward from
// Home wraps to 1, and forward from 1 wraps to Home.
TEST_F(Handlers, CyclingTabsWrapsAndCountsTheHomePage) {
    cycle_tab(app.documents, true);
    EXPECT_FALSE(app.documents.active_tab) << "no position at all";
    add_tab("a.pdf");
    cycle_tab(app.documents, true);
    EXPECT_EQ(app.documents.active_tab, 0u) << "one tab stays";
    cycle_tab(app.documents, false);
    EXPECT_EQ(app.documents.active_tab, 0u);
    add_tab("b.pdf");
    app.documents.home_tab_open = true;
    // Home has no index: it is the current position when home_tab_open is set and active_tab is
    // empty.
    app.documents.active_tab.reset();
    cycle_tab(app.documents, true);
    EXPECT_EQ(app.documents.active_tab, 0u);
    app.documents.active_tab.reset();
    cycle_tab(app.documents, false);
    EXPECT_EQ(app.documents.active_tab, 1u);
    cycle_tab(app.documents, true);
    EXPECT_FALSE(app.documents.active_tab) << "after the last document comes the Home page";
    EXPECT_TRUE(app.documents.home_tab_open);
}

// A document is opened first so that there is an active tab to lose: showing the combine tab has
// to clear active_tab.
TEST_F(Handlers, CombineShowsTheCombineTab) {
    add_tab("a.pdf");
    EXPECT_TRUE(run_command(app, "page.combine"));
    EXPECT_TRUE(app.documents.combine_tab_open);
    EXPECT_TRUE(app.documents.combine_tab_selected);
    EXPECT_FALSE(app.documents.active_tab);
}

TEST_F(Handlers, SnapshotAndCropChooseTheirToolWithAHint) {
    add_tab("a.pdf");
    EXPECT_TRUE(run_command(app, "edit.snapshot"));
    EXPECT_EQ(app.workspace.page_tool, PageTool::Snapshot);
    EXPECT_EQ(app.notice.notice, "Drag a rectangle around the area to copy");
    // Turned on by hand so that the crop command has a grid to turn off; the default alone would
    // prove nothing.
    app.documents.tabs.back().page_grid = true;
    EXPECT_TRUE(run_command(app, "page.crop"));
    EXPECT_EQ(app.workspace.page_tool, PageTool::Crop);
    EXPECT_EQ(app.notice.notice,
              "Drag a rectangle on a page to crop it; double-click a page for Set Page Boxes");
    EXPECT_FALSE(app.documents.tabs.back().page_grid) << "the pages show, to drag on";
}

// The current page decides what happens to a selection. With pages 3 and 4 selected and page 1
// current, the selection is dropped and page 1 becomes the anchor; with 1 and 2 selected it stays
// and no anchor is set.
TEST_F(Handlers, OrganizeTurnsTheGridOnAndReconcilesTheSelection) {
    struct Case {
        std::set<std::uint64_t> selected;
        std::uint64_t current;
        std::set<std::uint64_t> kept;
        std::optional<std::uint64_t> anchor;
    };
    const Case cases[] = {
        {{1, 2}, 1, {1, 2}, std::nullopt},  // holds the current page: kept
        {{3, 4}, 1, {}, 1},                 // does not: emptied, anchored at the current page
        {{}, 5, {}, std::nullopt},          // empty stays empty
    };
    for (const Case& c : cases) {
        // The same file name is used in each round, so every field the command reads or writes is
        // set again below instead of relying on a fresh tab.
        DocumentTab& tab = add_tab("organize.pdf");
        tab.page_grid = false;
        tab.selected_pages = c.selected;
        tab.selection_anchor.reset();
        tab.view.current_page = c.current;
        EXPECT_TRUE(run_command(app, "page.organize"));
        EXPECT_TRUE(tab.page_grid);
        EXPECT_EQ(tab.selected_pages, c.kept);
        EXPECT_EQ(tab.selection_anchor, c.anchor);
        // The grid is aimed at the current page in each case, whether or not the selection
        // survived.
        EXPECT_EQ(tab.page_grid_target, c.current);
        // Again: the grid closes.
        EXPECT_TRUE(run_command(app, "page.organize"));
        EXPECT_FALSE(tab.page_grid);
    }
}

}  // namespace
}  // namespace ts::ui
