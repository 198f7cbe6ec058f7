/*
 * Tests the candidate list directly and the dialog through a running app with a fake window.
 * CompareFrames opens generated PDFs as tabs, requests the dialog and clicks its Compare button by
 * computed position. The last document opened is the active one, and so the newer side of a
 * comparison. The end-to-end test goes on drawing frames while the worker runs, because the result
 * is taken in by a frame.
 */
#include "ui/compare_ui/compare_files_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <imgui_internal.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

// One page of 400 by 200 with a line of text and a blue rectangle, 40 wide and 30 high. Changing
// the words gives a text difference; changing figure_x moves only the rectangle and gives a
// picture difference.
cos::SharedBytes dialog_version(const std::string& words, int figure_x) {
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 400 200]";
    page.resources = engine::testing::kHelvetica;
    page.content = "0 0 1 rg " + std::to_string(figure_x) +
                   " 20 40 30 re f 0 g BT /F1 12 Tf 20 150 Td (" + words + ") Tj ET";
    return engine::testing::shared(render::fixtures::make_pdf({page}));
}

struct CompareFrames {
    AppFrames frames;
    App& app = frames.app;

    CompareFrames() { frames.start(); }
    DocumentId open(const std::string& words, const std::string& name, int figure_x = 250) {
        const DocumentId id =
            engine::testing::open_in(app.documents.engine, dialog_version(words, figure_x), name);
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        // Each opened document becomes active, so the order of open calls decides which one is
        // compared as the newer.
        app.documents.active_tab = app.documents.tabs.size() - 1;
        return id;
    }
    // Opened and drawn until its card has its size.
    void open_dialog() {
        // Sets the request itself, as the command would, so the tests need no menu or shortcut.
        app.requests.dialog = DialogKind{Dialog::CompareFiles, 0};
        for (int i = 0; i < 3; ++i) frames.frame();
    }
    void click_compare() {
        const std::string compare(tr("Compare")), cancel(tr("Cancel"));
        // The row must list the footer's buttons with their captions in the footer's order,
        // because the click position is worked out from it; index 0 is Compare.
        const RowButton row[] = {{compare, true}, {cancel, false}};
        testing::click_at(frames, testing::row_button_centre(frames, "dialog", row, 0));
    }
};

TEST(CompareFilesDialog, CandidatesAreTheOtherOpenDocumentsOnce) {
    CompareFrames f;
    const DocumentId a = f.open("one", "a.pdf");
    const DocumentId b = f.open("two", "b.pdf");
    // Added without touching active_tab, so it is a mere second view of b.
    f.app.documents.tabs.push_back(new_tab(b, {}, f.app.documents.default_view));  // b twice
    const DocumentId c = f.open("three", "c.pdf");
    // The tabs are now a, b, b, c, c with index 3 active. The last one shows the active document
    // in another tab and must be left out as well, which leaves a and b.
    f.app.documents.tabs.push_back(new_tab(c, {}, f.app.documents.default_view));
    const std::vector<CompareCandidate> candidates = compare_candidates(f.app.documents);
    ASSERT_EQ(candidates.size(), 2u) << "not the active document, not a document twice";
    EXPECT_EQ(candidates[0].id, a);
    EXPECT_EQ(candidates[0].name, "a.pdf");
    EXPECT_EQ(candidates[1].id, b);

    std::optional<DocumentId> choice;
    keep_compare_choice(choice, candidates);
    EXPECT_EQ(choice, a) << "the first by default";
    choice = b;
    keep_compare_choice(choice, candidates);
    EXPECT_EQ(choice, b) << "a remembered candidate stays";
    // An id that none of the opened documents has, standing for a remembered document closed
    // since.
    choice = 999;
    keep_compare_choice(choice, candidates);
    EXPECT_EQ(choice, a) << "a closed one falls back to the first";
    keep_compare_choice(choice, {});
    EXPECT_EQ(choice, std::nullopt);
}

TEST(CompareFilesDialog, WithOneDocumentNothingCanBeCompared) {
    CompareFrames f;
    f.open("one", "only.pdf");
    f.open_dialog();
    EXPECT_TRUE(testing::modal_window(f.frames, "dialog"));
    // The body has already run, and with no other document it leaves the choice empty.
    EXPECT_EQ(f.app.compare.old_choice, std::nullopt);
    f.click_compare();
    EXPECT_FALSE(f.app.panels.compare.has_result) << "Compare is greyed";
    EXPECT_TRUE(f.app.requests.dialog) << "and the dialog stays";
}

TEST(CompareFilesDialog, ClosesAtOnceWithoutADocumentTab) {
    CompareFrames f;
    f.open("one", "a.pdf");
    f.open("two", "b.pdf");
    // The tabs stay open but none is active, which is the case in which the body answers cancel by
    // itself.
    f.app.documents.active_tab.reset();
    f.open_dialog();
    f.frames.frame();
    EXPECT_FALSE(f.app.requests.dialog);
    EXPECT_FALSE(f.app.panels.compare.has_result);
}

TEST(CompareFilesDialog, ComparingShowsBothVersionsSideBySideAndTheyMoveTogether) {
    CompareFrames f;
    const DocumentId older = f.open("alpha beta gamma", "old.pdf");
    // One word differs in case and the rectangle moves from 250 to 150, so both text and pictures
    // differ.
    const DocumentId newer = f.open("alpha BETA gamma", "new.pdf", 150);
    f.open_dialog();
    EXPECT_EQ(f.app.compare.old_choice, older);
    f.click_compare();
    f.frames.frame();
    EXPECT_FALSE(f.app.requests.dialog);
    // The pages are read on a worker; the frames go on until it is done.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (f.app.compare.job && std::chrono::steady_clock::now() < give_up) f.frames.frame();
    ASSERT_FALSE(f.app.compare.job);
    const CompareState& compare = f.app.panels.compare;
    ASSERT_TRUE(compare.has_result);
    EXPECT_EQ(compare.newer, newer);
    EXPECT_TRUE(compare.show) << "the fake window is 1440 points wide";
    // The notice counts text changes alone, so the moved rectangle does not raise the number to 2.
    EXPECT_EQ(f.app.notice.notice.value_or(""), "1 difference found");
    EXPECT_FALSE(f.app.documents.tabs[1].frame.area.overlays.compare_marks.empty());

    // Both halves are drawn; the pointer over the left one makes it lead.
    // Child windows are named "parent/compare-half_<id>"; their own
    // children add another "/...".
    std::vector<ImGuiWindow*> halves;
    for (ImGuiWindow* window : f.frames.shell.context().imgui()->Windows) {
        const std::string name = window->Name;
        const std::size_t at = name.find("/compare-half_");
        // A name ending in "/compare-half_1" is kept; "/compare-half_1/child" has a further slash
        // after the match and is skipped. Inactive windows are skipped because ImGui keeps windows
        // from earlier frames in its list.
        if (window->Active && at != std::string::npos &&
            name.find('/', at + 1) == std::string::npos)
            halves.push_back(window);
    }
    ASSERT_EQ(halves.size(), 2u);
    // Sorted by horizontal position, since the order of ImGui's window list says nothing about
    // left and right.
    std::ranges::sort(halves, {}, [](const ImGuiWindow* w) { return w->Pos.x; });
    ImGuiWindow* left = halves[0];
    ImGuiWindow* right = halves[1];
    EXPECT_LT(left->Pos.x + left->Size.x, right->Pos.x);
    // The right half leads until the pointer moves, so the change to 0 below can come only from
    // the pointer.
    EXPECT_EQ(compare.active_half, 1u);
    f.frames.shell.move_pointer({left->Pos.x + 40, left->Pos.y + 40});
    f.frames.frame();
    EXPECT_EQ(compare.active_half, 0u);
    // The zoom is set on the older document's tab, whose half now leads; the other tab has to take
    // it over in the following frames.
    f.app.documents.tabs[0].view.zoom_mode = ZoomMode::Custom;
    f.app.documents.tabs[0].view.zoom = 2.0f;
    f.frames.frame();
    f.frames.frame();
    EXPECT_EQ(f.app.documents.tabs[1].view.zoom_mode, ZoomMode::Custom) << "the right half follows";
    EXPECT_FLOAT_EQ(f.app.documents.tabs[1].view.zoom, 2.0f);
}

}  // namespace
}  // namespace ts::ui
