/*
 * Runs the inspector's requests against a real App, with PDFs mostly built in memory, and checks
 * the state they leave behind. Most tests go round the drawing: a request is filled in by hand and
 * carried out for the active tab, while frame() draws the panel and keeps its logged text for
 * searching. Comparisons work on other threads, so a test starts one, polls it to its end and then
 * reads the result. The JumpFlash tests need whole application frames instead, because the red
 * frame is found by its colour in the page area's draw list.
 */
#include "ui/panel_bodies/inspector_panel.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/open_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/page_marks.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/compare_ui/compare_area.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/panels/testing/panel_files.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/docked_panels.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/drawn_glyphs.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The Compare Files dialog's OK, as the program carries it out.
void start_comparison(App& app) {
    // The flag is set before the dialog's handler runs, the state an OK click would leave. A test
    // sets old_choice beforehand, and the document it opened last is the newer side.
    app.compare.files_confirmed = true;
    find_dialog_entry(compare_dialogs(), Dialog::CompareFiles)
        ->after_close(app.compare, area_scope(app));
}

// Frames of the inspector panel over documents opened into the App's engine.
struct InspectorFrames {
    // Declared before the App, so it is built first and destroyed last.
    testing::WidgetFrame ui{false, ImVec2(360.0f, 800.0f)};
    App app = default_app();
    std::string texts;

    // Opens the bytes in the App's engine, adds a tab for the document and brings it to the front.
    // After two calls tab(), session() and request() all refer to the second document.
    DocumentId open(const std::string& bytes, const std::string& name = "a.pdf") {
        const DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(bytes), name);
        // Without a session the tab is still added, with an empty page list.
        const engine::Session* session = session_of(app.documents, id);
        app.documents.tabs.push_back(
            new_tab(id, session ? session_pages(*session) : std::vector<PageInfo>{},
                    app.documents.default_view));
        // Taken after the push, so the index is that of the new tab.
        app.documents.active_tab = app.documents.tabs.size() - 1;
        return id;
    }
    // Looked up again on each call, so it follows active_tab when a test changes it. active_tab
    // must be set, and an index past the last tab throws.
    DocumentTab& tab() { return app.documents.tabs.at(*app.documents.active_tab); }
    // Needs the active tab's session to be open still, since the pointer is dereferenced
    // unchecked.
    engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // The logged text replaces that of the frame before, so shows() answers for the latest frame
    // alone.
    void frame() {
        ui.frame([&] { texts = logged_text([&] { show_inspector_panel(app); }); });
    }
    // A substring search: "0" matches inside a longer text too.
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }
    // Polls the comparison as the frames do until its workers are done:
    // the comparison's, then the report's its follow-up asked for.
    void finish_comparison() {
        // The deadline ends the loop if a worker never finishes; the assertions below then report
        // it rather than the test hanging. A failed ASSERT returns from this helper alone, and the
        // calling test goes on.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((app.compare.job || app.compare.reports.current) &&
               std::chrono::steady_clock::now() < give_up)
            poll_comparison(app.compare, app.panels.compare, area_scope(app));
        ASSERT_FALSE(app.compare.job);
        ASSERT_FALSE(app.compare.reports.current);
    }
    // Writes the stored number directly, the byte form the workspace keeps, with kNoSidePanel as
    // the value for none.
    void show(SidePanel panel) { app.workspace.side_panel = static_cast<std::uint8_t>(panel); }
    // Carries out the requests `fill` writes.
    template <typename Fill>
    void request(Fill fill) {
        // Starts from empty requests, so a test raises just what it writes. No panel needs to be
        // drawn or even chosen, which also lets a test raise an index that no row of the panel
        // has.
        InspectorRequests requests;
        fill(requests);
        carry_out_inspector_requests(app, tab().document_id, std::move(requests));
    }
};

// Copies the built bytes into a string, the form open() takes.
std::string pdf_text(std::size_t pages) {
    const auto bytes = testing::pdf_bytes(pages);
    return {bytes.begin(), bytes.end()};
}

// Covers three reasons to draw nothing: no tab at all, no side panel chosen, and an active index
// that names no tab.
TEST(InspectorPanel, WithoutAPanelOrATabNothingIsDrawnOrRun) {
    InspectorFrames f;
    f.show(SidePanel::Layers);
    f.frame();
    EXPECT_EQ(f.texts, "") << "no tab";

    // A request left in the tab, as the document view leaves one. It must survive the frame
    // without a panel: taking it out before that check would lose it.
    f.open(pdf_text(1));
    tool_record<CommentsPanelState>(f.tab()).properties_request =
        std::pair<std::uint64_t, std::uint64_t>{0, 0};
    f.app.workspace.side_panel = kNoSidePanel;
    f.frame();
    EXPECT_EQ(f.texts, "") << "no panel";
    EXPECT_TRUE(tool_record<CommentsPanelState>(f.tab()).properties_request)
        << "the view's request waits";

    // One tab is open, so 5 is past the end and must be treated like having no tab.
    f.app.documents.active_tab = 5;
    f.show(SidePanel::Layers);
    f.frame();
    EXPECT_EQ(f.texts, "") << "the active tab index out of range";
}

// Pages count from 0, so a three page file ends at page 2 and a jump to 99 lands there. The
// history takes the page that was left, here 0.
TEST(InspectorPanel, PageRequestsClampAndKeepTwoHundredHistoryEntries) {
    InspectorFrames f;
    f.open(pdf_text(3));
    f.request([&](InspectorRequests& r) { r.navigate = nav::Page{99}; });
    EXPECT_EQ(f.tab().view.current_page, 2u) << "past the end lands on the last page";
    EXPECT_EQ(f.tab().view.back_history, std::vector<std::uint64_t>{0});
    f.request([&](InspectorRequests& r) { r.navigate = nav::Page{2}; });
    EXPECT_EQ(f.tab().view.back_history.size(), 1u) << "the current page records nothing";

    // Jumps to 0, 1, 0, 1 and so on, starting from page 2, so each one changes the page and
    // records an entry. With the entry from before that makes 202, which the limit cuts to 200.
    // The last jump, i = 200, goes from page 1 to page 0, so the newest entry is 1.
    for (int i = 0; i < 201; ++i)
        f.request([&](InspectorRequests& r) {
            r.navigate = nav::Page{static_cast<std::uint64_t>(i % 2)};
        });
    const std::vector<std::uint64_t>& history = f.tab().view.back_history;
    EXPECT_EQ(history.size(), 200u);
    EXPECT_EQ(history.back(), 1u) << "the newest entry is the page left last";
}

// Closing any side panel marks the right panel closed and clears the choice; the comments flag is
// set just when Comments was the panel closed.
TEST(InspectorPanel, ClosingSetsTheClosedFlagsOfTheTab) {
    const struct {
        SidePanel panel;
        bool comments_closed;
    } cases[] = {{SidePanel::Comments, true}, {SidePanel::Layers, false}};
    // A new App for each case, so a flag set by the first cannot show up in the second.
    for (const auto& c : cases) {
        InspectorFrames f;
        f.open(pdf_text(1));
        f.show(c.panel);
        f.request([&](InspectorRequests& r) { r.close_panel = true; });
        EXPECT_EQ(f.app.workspace.comments_panel_closed, c.comments_closed)
            << side_panel_name(c.panel);
        EXPECT_TRUE(f.app.workspace.right_panel_closed);
        EXPECT_EQ(f.app.workspace.side_panel, kNoSidePanel);
    }
}

// One tab is taken through several panels; frame() must follow each change of panel or selection,
// since the text searched is that of the last frame drawn.
TEST(InspectorPanel, HeaderCountsAndEmptyStates) {
    InspectorFrames f;
    f.open(pdf_text(3));
    f.show(SidePanel::Layers);
    f.frame();
    EXPECT_TRUE(f.shows("Layers")) << f.texts;
    EXPECT_TRUE(f.shows("0")) << f.texts;
    EXPECT_TRUE(f.shows("This document has no layers.")) << f.texts;

    f.show(SidePanel::Attachments);
    f.frame();
    EXPECT_TRUE(f.shows("This document has no attachments.")) << f.texts;

    f.show(SidePanel::Pages);
    // The selection line starts at two pages: {1} gives no line, {0, 2} gives "2 pages selected".
    f.tab().selected_pages = {1};
    f.frame();
    EXPECT_TRUE(f.shows("3")) << f.texts;
    EXPECT_FALSE(f.shows("pages selected")) << "one selected page shows nothing";
    f.tab().selected_pages = {0, 2};
    f.frame();
    EXPECT_TRUE(f.shows("2 pages selected")) << f.texts;

    f.show(SidePanel::Compare);
    f.frame();
    EXPECT_TRUE(f.shows("Compare this file with an older version")) << f.texts;
    f.show(SidePanel::Accessibility);
    f.frame();
    EXPECT_TRUE(f.shows("Accessibility Checker")) << f.texts;
}

// The file has two layers, both visible at first. Hiding one has to reach the session's structure,
// which the panel lists, and the render options, which the renderers draw by, and it must drop
// what was cached for the pages.
TEST(InspectorPanel, ALayerClickHidesItAndRendersAgainWithoutEditingTheDocument) {
    InspectorFrames f;
    f.open(testing::layered_pdf(), "layers.pdf");
    f.show(SidePanel::Layers);
    f.frame();
    EXPECT_TRUE(f.shows("Layers 2")) << f.texts;
    const std::uint64_t edits = f.session().edit_count;
    const auto before = f.session().render_options.layers;
    // An entry planted in the cache, so that its disappearance shows that the caches were cleared.
    f.tab().caches.page_texts[0] = std::make_shared<const render::PageText>();

    f.request([&](InspectorRequests& r) { r.layer = LayerSlot{1, false}; });
    const auto& layers = f.session().structure.inspected.layers;
    EXPECT_TRUE(layers[0].visible);
    EXPECT_FALSE(layers[1].visible);
    ASSERT_TRUE(f.session().render_options.layers);
    EXPECT_NE(f.session().render_options.layers, before) << "the renderers got the new states";
    EXPECT_FALSE((*f.session().render_options.layers)[1].visible);
    EXPECT_TRUE(f.tab().caches.page_texts.empty()) << "the pages are drawn again";
    // Layer visibility is a matter of viewing: no edit is counted, no undo step is added, and the
    // document does not become dirty.
    EXPECT_EQ(f.session().edit_count, edits);
    EXPECT_TRUE(f.session().undo.empty());
    EXPECT_FALSE(f.session().dirty);
}

// Slot 0 is visible already, 2 is one past the two layers, and 99 is far beyond them. In all three
// cases the render options and the planted cache entry must stay, so that no page is drawn again
// for nothing.
TEST(InspectorPanel, ALayerRequestThatChangesNothingRendersNothing) {
    InspectorFrames f;
    f.open(testing::layered_pdf(), "layers.pdf");
    const auto before = f.session().render_options.layers;
    f.tab().caches.page_texts[0] = std::make_shared<const render::PageText>();
    for (const LayerSlot request : {LayerSlot{0, true}, LayerSlot{2, false}, LayerSlot{99, true}}) {
        f.request([&](InspectorRequests& r) { r.layer = request; });
        EXPECT_EQ(f.session().render_options.layers, before) << request.index;
        EXPECT_EQ(f.tab().caches.page_texts.size(), 1u) << request.index;
    }
}

// Slot 7 does not exist in this file. The request must neither open a tab nor raise a notice.
TEST(InspectorPanel, AttachmentRequestsForIndicesOutOfRangeAreSkipped) {
    InspectorFrames f;
    f.open(testing::layered_pdf(), "layers.pdf");
    f.request([&](InspectorRequests& r) { r.attachment = AttachmentSlot{7, 1}; });
    EXPECT_EQ(f.app.documents.tabs.size(), 1u);
    EXPECT_FALSE(f.app.notice.notice);
}

// Follows one comparison through its life: marking while it is current, a report after the marks
// made it stale, marking once the older document is closed, and ending it. The steps depend on
// each other's state, so their order matters.
TEST(InspectorPanel, MarkingDifferencesAndTheReportOrWhyNot) {
    InspectorFrames f;
    // One page against two, so the words of the second page are the difference to find.
    const auto text_file = [](int pages) {
        const auto bytes = engine::testing::text_pages(pages);
        return std::string(bytes.begin(), bytes.end());
    };
    const DocumentId older = f.open(text_file(1), "old.pdf");
    const DocumentId newer = f.open(text_file(2), "new.pdf");
    f.app.compare.old_choice = older;
    start_comparison(f.app);
    f.finish_comparison();
    ASSERT_TRUE(f.app.panels.compare.has_result);
    ASSERT_FALSE(f.app.panels.compare.changes.empty()) << "the second page's words are new";
    EXPECT_EQ(f.app.panels.compare.newer, newer);
    // Counted before marking, because the marks are added as comments to the newer document, which
    // is in front.
    const std::size_t comments = f.session().structure.inspected.comments.size();
    f.request([&](InspectorRequests& r) { r.comparison = comparing::MarkDifferences{}; });
    EXPECT_FALSE(f.app.compare.job) << "a current comparison is marked at once";
    ASSERT_TRUE(f.app.notice.notice);
    EXPECT_TRUE(f.app.notice.notice->starts_with("Added ")) << *f.app.notice.notice;
    const std::size_t marked = f.session().structure.inspected.comments.size();
    EXPECT_GT(marked, comments);

    // The marks were an edit: the report finds the differences again first.
    const std::size_t tabs = f.app.documents.tabs.size();
    // Since the comparison is out of date, the request starts a new job instead of the report.
    // finish_comparison() then waits for both, and the tab count is read after that.
    f.request([&](InspectorRequests& r) { r.comparison = comparing::OpenReport{}; });
    EXPECT_TRUE(f.app.compare.job) << "the newer document changed since";
    f.finish_comparison();
    EXPECT_EQ(f.app.documents.tabs.size(), tabs + 1) << "the report opens in a tab";
    // The tab of new.pdf, the second one opened. request() and session() work on the active tab,
    // so it has to be in front for the checks that follow.
    f.app.documents.active_tab = 1;

    // Closes the session in the engine but leaves its tab, so the comparison still names a
    // document the engine no longer has. Marking then ends in a notice and adds no comment.
    engine::close_session(f.app.documents.engine, older);
    f.request([&](InspectorRequests& r) { r.comparison = comparing::MarkDifferences{}; });
    ASSERT_TRUE(f.app.notice.notice);
    EXPECT_EQ(*f.app.notice.notice, "no such document");
    EXPECT_EQ(f.session().structure.inspected.comments.size(), marked) << "nothing marked twice";

    // view_set records that a view was chosen, which the value 0 alone would not tell.
    f.request([&](InspectorRequests& r) { r.comparison = comparing::SetView{0}; });
    EXPECT_EQ(f.app.panels.compare.view, 0);
    EXPECT_TRUE(f.app.panels.compare.view_set);
    // Compare is made the chosen panel first, so that the check below can see that ending the
    // comparison closes it.
    f.show(SidePanel::Compare);
    f.request([&](InspectorRequests& r) { r.comparison = comparing::EndComparison{}; });
    EXPECT_FALSE(f.app.panels.compare.has_result);
    EXPECT_EQ(f.app.workspace.side_panel, kNoSidePanel);
}

// Ending must reach both tabs, not just the one in front: each version carries overlay marks of
// its own.
TEST(InspectorPanel, EndingTheComparisonTakesItsMarksOffBothVersions) {
    InspectorFrames f;
    // Builds a page with a single line of text. The two files differ in one word, "beta" against
    // "BETA", which is a replacement and so has a place to mark on either side.
    const auto words_file = [](const std::string& words) {
        render::fixtures::TestPage page;
        page.resources = engine::testing::kHelvetica;
        page.content = "BT /F1 12 Tf 20 80 Td (" + words + ") Tj ET";
        const auto bytes = render::fixtures::make_pdf({page});
        return std::string(bytes.begin(), bytes.end());
    };
    f.app.compare.old_choice = f.open(words_file("alpha beta gamma"), "old.pdf");
    f.open(words_file("alpha BETA gamma"), "new.pdf");
    start_comparison(f.app);
    f.finish_comparison();
    ASSERT_TRUE(f.app.panels.compare.has_result);
    for (const DocumentTab& tab : f.app.documents.tabs)
        ASSERT_FALSE(tab.frame.area.overlays.compare_marks.empty()) << "the replaced word";
    f.request([&](InspectorRequests& r) { r.comparison = comparing::EndComparison{}; });
    EXPECT_FALSE(f.app.panels.compare.has_result);
    for (const DocumentTab& tab : f.app.documents.tabs)
        EXPECT_TRUE(tab.frame.area.overlays.compare_marks.empty()) << tab.document_id;
}

// The singular is for exactly 1; 0 takes the plural.
TEST(InspectorPanel, TheMarkingNoticeCountsOneOrOther) {
    EXPECT_EQ(added_comments_text(1), "Added 1 comment");
    EXPECT_EQ(added_comments_text(0), "Added 0 comments");
    EXPECT_EQ(added_comments_text(12), "Added 12 comments");
}

// The result is written by hand, without running a comparison, so that the place of each side is
// known exactly.
TEST(InspectorPanel, SelectingAChangeShowsItInBothDocuments) {
    InspectorFrames f;
    const DocumentId older = f.open(pdf_text(3), "old.pdf");
    const DocumentId newer = f.open(pdf_text(3), "new.pdf");
    CompareState& compare = f.app.panels.compare;
    compare.has_result = true;
    compare.older = older;
    compare.newer = newer;
    compare::TextChange change;
    change.kind = compare::ChangeKind::Replaced;
    // The sides give their place in different ways: the old one has no boxes but the separate
    // rectangle, the new one a box and no separate rectangle. A jump has to work from either.
    change.old_side = {1, "old", {}, std::array<double, 4>{10, 10, 50, 50}};
    change.new_side = {2, "new", {{10, 10, 50, 100}}, std::nullopt};
    compare.changes = {change};
    f.request([&](InspectorRequests& r) { r.comparison = comparing::SelectChange{0}; });
    EXPECT_EQ(compare.selected_change, 0u);
    // Each side's top left corner is placed near the view's corner.
    const auto expect_placed = [](const DocumentTab& tab, std::uint64_t page, float y) {
        EXPECT_EQ(tab.view.current_page, page);
        ASSERT_TRUE(tab.view.pending_position);
        EXPECT_EQ(tab.view.pending_position->page, page);
        const PageInfo& info = tab.pages[page];
        // Both coordinates are optional, so they are checked before being read below.
        ASSERT_TRUE(tab.view.pending_position->x && tab.view.pending_position->y);
        EXPECT_FLOAT_EQ(*tab.view.pending_position->x, (10 - info.x0) / (info.x1 - info.x0));
        EXPECT_FLOAT_EQ(*tab.view.pending_position->y, y);
    };
    expect_placed(f.tab(), 2, 0.0f);  // its top is the page's top
    expect_placed(f.app.documents.tabs[0], 1, 0.5f);

    f.request([&](InspectorRequests& r) { r.comparison = comparing::SelectChange{5}; });
    EXPECT_EQ(compare.selected_change, 5u) << "kept, though it names no change";
    // With a single change in the list, index 5 gives no place to go, so the view stays on the
    // page of the earlier jump.
    EXPECT_EQ(f.tab().view.current_page, 2u);
}

// Hiding a layer through the panel renders the page as the renderer draws
// the file whose default configuration turns that group off.
TEST(InspectorPanel, AHiddenLayerRendersAsTheFileWithTheGroupOff) {
    InspectorFrames f;
    f.open(testing::layered_pdf(), "layers.pdf");
    f.request([&](InspectorRequests& r) { r.layer = LayerSlot{1, false}; });
    const auto shown = engine::testing::render_first_page(f.session());

    // A separate engine opens the reference file, so nothing of the session under test can reach
    // its rendering.
    engine::Engine reference;
    const DocumentId off = engine::testing::open_in(
        reference, engine::testing::shared(testing::layered_pdf(true)), "off.pdf");
    const auto expected = engine::testing::render_first_page(*engine::find_session(reference, off));
    ASSERT_TRUE(shown && expected);
    // Two empty images would compare equal and prove nothing.
    ASSERT_FALSE(expected->pixels.empty());
    EXPECT_TRUE(shown->pixels == expected->pixels);

    // The counter-check: with both layers on, the picture must differ from the reference.
    // Otherwise the equality above would hold even if hiding the layer had no effect.
    engine::Engine plain;
    const DocumentId on =
        engine::testing::open_in(plain, engine::testing::shared(testing::layered_pdf()), "on.pdf");
    const auto all = engine::testing::render_first_page(*engine::find_session(plain, on));
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->pixels == expected->pixels) << "the blue square is drawn";
}

// Compares the saved file with what another PDF reader extracts. It needs a POSIX style shell and
// the qpdf program on the path.
TEST(InspectorPanel, SavingAnAttachmentWritesTheBytesQpdfReads) {
    TestFolder folder;
    InspectorFrames f;
    // qpdf reads from disk, so the same bytes that the App opens from memory are written to a file
    // as well.
    const std::string file =
        testing::write_file(folder.path() / "layers.pdf", testing::layered_pdf());
    f.open(testing::layered_pdf(), "layers.pdf");
    const std::filesystem::path target = folder.path() / "saved.txt";
    // The answer is set in advance, in place of a file dialog that would wait for a user.
    f.app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    // The second number picks the action: 0 saves the attachment, 1 opens it.
    f.request([&](InspectorRequests& r) { r.attachment = AttachmentSlot{0, 0}; });
    // The save goes by way of the file picks, so they must run before the target is read.
    run_file_picks(file_pick_targets(f.app), area_scope(f.app));

    const std::filesystem::path shown = folder.path() / "qpdf.txt";
    // Single quotes keep the shell from splitting a path that contains spaces.
    const std::string command =
        "qpdf --show-attachment=notes.txt '" + file + "' > '" + shown.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Binary mode, so that no line ending is translated and the bytes compare as they are on disk.
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(read(target), read(shown));
    EXPECT_EQ(read(target), testing::kNotesText);
}

// Opened from the panel, an attachment becomes an unsaved document in
// front, which takes the place of the Home page.
TEST(InspectorPanel, OpeningAnAttachmentShowsItAsAnUnsavedDocument) {
    InspectorFrames f;
    f.open(testing::layered_pdf(), "layers.pdf");
    // Starts with the document area hidden, so the last check can tell that opening brought it
    // back.
    f.app.look.content_shown = false;
    f.request([&](InspectorRequests& r) { r.attachment = AttachmentSlot{0, 1}; });
    ASSERT_EQ(f.app.documents.tabs.size(), 2u);
    const engine::Session* opened = tab_session(f.app.documents, 1);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->file_name, "notes.pdf") << "the text is made into a PDF named after it";
    EXPECT_FALSE(opened->file_path) << "nothing is written to disk";
    EXPECT_EQ(f.app.documents.active_tab, 1u);
    EXPECT_TRUE(f.app.look.content_shown);
}

// A jump from a panel to an item on a page (a form field, a comparison's
// change, an accessibility finding) flashes the item with a red frame over
// real frames: painted around it once its page shows, redrawn while it
// fades, gone after 1.6 seconds, and then the window sleeps.
// Where the item lies on page 2 (of 200 × 100 point pages), PDF space.
constexpr std::array<float, 4> kItem{40, 20, 120, 60};

// The page area's draw list of the last frame.
const ImDrawList* jump_page_draw_list() {
    // Takes the first window whose name contains the text, and gives null when there is none. The
    // list holds what the last frame drew, so it must be read before another frame begins.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string(w->Name).find("page-view-scope") != std::string::npos) return w->DrawList;
    return nullptr;
}

// The bounds of the flash frame's red at any alpha it fades through.
std::optional<ViewRect> flash_red_bounds() {
    // The draw list keeps colours as packed integers, so the fade is sampled at every millisecond
    // to gather the values a frame may have used. Fully transparent ones are left out, or the
    // clear outer edge of the smoothed stroke would widen the bounds.
    std::set<ImU32> reds;
    for (double elapsed = 0; elapsed < kFlashSeconds; elapsed += 0.001)
        if (const auto colour = flash_colour(elapsed); colour && colour->a > 0)
            reds.insert(to_imgui(*colour));
    const ImDrawList* draw = jump_page_draw_list();
    if (draw == nullptr) return std::nullopt;
    // Stays empty when no vertex matches, which lets a test ask simply whether a frame is there.
    std::optional<ViewRect> out;
    for (const ImDrawVert& v : draw->VtxBuffer) {
        if (!reds.contains(v.col)) continue;
        const ViewRect at{v.pos.x, v.pos.y, v.pos.x, v.pos.y};
        // Begins as a point at the first red vertex and grows to take in the others.
        out = out ? ViewRect{std::min(out->min_x, at.min_x), std::min(out->min_y, at.min_y),
                             std::max(out->max_x, at.max_x), std::max(out->max_y, at.max_y)}
                  : at;
    }
    return out;
}

// Edges that coincide count as contained.
bool contains_rect(const ViewRect& outer, const ViewRect& inner) {
    return outer.min_x <= inner.min_x && outer.min_y <= inner.min_y && outer.max_x >= inner.max_x &&
           outer.max_y >= inner.max_y;
}

// A whole App with a three page file opened from disk. The folder is declared first and so
// outlives the App; app refers into frames and must come after it.
struct JumpFrames {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    JumpFrames() {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "a.pdf", 3));
        frames.start();
        // One frame before any jump, so that the test has a drawn window to search for red.
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    // The item on the screen as page 2 was painted in the last frame.
    std::optional<ViewRect> item_on_screen() {
        // Lists the pages as last painted, so a page scrolled out of view gives no rectangle. The
        // result of to_page_fraction is used here in screen coordinates, the same as the vertices
        // it is compared with.
        for (const PageScreenRect& shown : tab().view.page_screen_rects) {
            if (shown.page != 2) continue;
            const PageInfo& info = tab().pages[2];
            return to_page_fraction({shown.rect, {info.width, info.height}, 0}, info, kItem);
        }
        return std::nullopt;
    }
};

// Three kinds of request lead to the same rectangle, kItem on page 2, so one set of checks serves
// them all.
TEST(JumpFlash, TheItemAPanelJumpsToIsFramedInRedThatFadesOut) {
    const struct {
        const char* jump;
        void (*fill)(App&, InspectorRequests&);
    } cases[] = {
        {"a form field of the Fields tab",
         [](App&, InspectorRequests& r) {
             r.navigate = nav::PageRect{2, kItem};
         }},
        {"a change of the comparison",
         [](App& app, InspectorRequests& r) {
             // Just the newer document and the new side are filled in, which is enough for a jump
             // in the tab in front.
             CompareState& compare = app.panels.compare;
             compare.has_result = true;
             compare.newer = app.documents.tabs.at(0).document_id;
             compare::TextChange change;
             change.new_side = {2, "new", {{kItem[0], kItem[1], kItem[2], kItem[3]}}, {}};
             compare.changes = {change};
             r.comparison = comparing::SelectChange{0};
         }},
        {"an accessibility finding",
         [](App&, InspectorRequests& r) {
             r.accessibility =
                 checker_action::GoToPage{2, cos::Rect{kItem[0], kItem[1], kItem[2], kItem[3]}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jump);
        // A new App for each case, so that no flash is left over from the one before.
        JumpFrames f;
        EXPECT_FALSE(flash_red_bounds()) << "no frame before the jump";
        InspectorRequests requests;
        c.fill(f.app, requests);
        carry_out_inspector_requests(f.app, f.tab().document_id, std::move(requests));
        // The frames after the jump, until the page is painted where it scrolled to.
        f.frames.frame();
        f.frames.frame();
        const std::optional<ViewRect> item = f.item_on_screen();
        ASSERT_TRUE(item) << "page 2 is painted";
        // The stroke's outer edge lies 4 + 2.5 = 6.5 from the item. The bounds must therefore
        // contain the item grown by 4 and fit inside the item grown by 7.
        const std::optional<ViewRect> red = flash_red_bounds();
        ASSERT_TRUE(red);
        // Stroked 2.5 wide outside the item grown by 4 (the solid part of an
        // anti-aliased stroke lies inside its edges).
        EXPECT_TRUE(contains_rect(*red, item->grown(4.0f)) &&
                    contains_rect(item->grown(7.0f), *red))
            << red->min_x - item->min_x << " " << red->max_y - item->max_y;

        // Fading, the frame keeps the window drawing without input.
        f.frames.shell.set_time_step(0.1);
        // With the clock moving 0.1 seconds a frame, the fade of 1.6 seconds takes about 16
        // frames. The limit of 2.0 ends the loop should the mark never be cleared.
        const double start = ImGui::GetTime();
        while (f.tab().frame.area.overlays.flash_mark) {
            ASSERT_LT(ImGui::GetTime() - start, 2.0) << "faded out within 1.6 seconds";
            ASSERT_TRUE(f.frames.shell.wait_for_next_frame(std::chrono::seconds(5)))
                << "the window slept while fading";
            f.frames.frame();
        }
        EXPECT_FALSE(flash_red_bounds()) << "gone once it has faded";
        EXPECT_LE(f.frames.frames_until_idle(std::chrono::milliseconds(50), 30), 30)
            << "then the window sleeps";
        // Checked again after the idle frames, since one of those could have painted it anew.
        EXPECT_FALSE(flash_red_bounds());
    }
}

// A card of the Comments tab, clicked with the page zoomed past the view,
// scrolls its comment into view both ways, however the view is turned, and
// flashes it.
TEST(JumpFlash, ACommentCardShowsItsRectangleOnThePage) {
    // Rectangles close to the edges of a 612 by 792 page, so that at these zooms the view has to
    // scroll sideways as well as down. The turned case also checks that the scroll goes by the
    // rotated axes.
    const struct {
        const char* where;
        annot::Point from, to;
        float zoom;
        std::uint16_t view_rotation;
    } cases[] = {
        {"near the bottom and the left edge", {60, 40}, {160, 90}, 2.0f, 0},
        {"near the bottom and the right edge", {480, 40}, {590, 90}, 3.0f, 0},
        {"near the top and the right edge, the view turned", {480, 700}, {590, 760}, 3.0f, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TestFolder folder;
        const auto bytes = render::fixtures::make_pdf(
            std::vector<render::fixtures::TestPage>(3, {"/MediaBox [0 0 612 792]", "<< >>", ""}));
        AppFrames frames;
        App& app = frames.app;
        open_paths(area_scope(app), testing::write_file(folder.path() / "a.pdf",
                                                        std::string(bytes.begin(), bytes.end())));
        frames.start();
        annot::NewComment comment;
        comment.kind = annot::kinds::Rectangle{c.from, c.to};
        comment.contents = "Quokka";  // the panel's only capital Q
        comment.page = 2;
        // Added through the ordinary edit path, so the card comes from reading the document and is
        // not planted in the panel.
        apply_edit(edit_scope(app), engine::edits::AddComment{std::move(comment)});
        DocumentTab& tab = app.documents.tabs.at(0);
        tab.comment_selection.selected.reset();  // adding selected it
        tab.view.zoom_mode = ZoomMode::Custom;
        tab.view.zoom = c.zoom;
        tab.view.view_rotation = c.view_rotation;
        show_side_panel(app.workspace, static_cast<std::uint8_t>(SidePanel::Comments));
        // Lets the panel read the comments and the new zoom settle before anything is measured.
        frames.frames_until_idle(std::chrono::milliseconds(50), 30);
        ASSERT_EQ(tab.comment_reading.records.size(), 1u);
        const std::array<float, 4> rect = tab.comment_reading.records[0].rect;

        // Its text on the card, in the panel's body.
        const ImGuiWindow* body = nullptr;
        // A child window's name is its parent's path, a slash and its own part, so the part after
        // the last slash is compared. Without a slash rfind gives npos, and adding 1 wraps to 0,
        // which takes the whole name. Windows not in use this frame are passed over.
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
            const std::string_view name(w->Name);
            if (w->Active && name.substr(name.rfind('/') + 1).starts_with("navigation-body_"))
                body = w;
        }
        ASSERT_NE(body, nullptr);
        std::optional<ImVec2> text;
        // Clicks where the letter was really drawn. Glyphs outside the body are ignored, so a Q
        // elsewhere in the window cannot be taken for the card.
        for (const testing::DrawnGlyph& glyph :
             testing::drawn_glyphs(font_for(ImGui::GetCurrentContext(), FontId{13.0f}), 'Q'))
            if (body->InnerRect.Contains(glyph.rect)) text = glyph.rect.GetCenter();
        ASSERT_TRUE(text) << "the card is shown";
        frames.shell.click(*text);
        // The rectangles read below describe the last painted frame, so the page has to be painted
        // at its new place first.
        frames.frame();
        frames.frame();

        EXPECT_EQ(tab.comment_selection.selected, (CommentKey{2, 0}));
        EXPECT_EQ(tab.view.current_page, 2u);
        const PageInfo& info = tab.pages[2];
        // Turned by 90 degrees, a page of 612 by 792 takes up 792 by 612 on the screen, so width
        // and height change places.
        const ViewSize turned = c.view_rotation % 180 == 0 ? ViewSize{info.width, info.height}
                                                           : ViewSize{info.height, info.width};
        std::optional<ViewRect> shown;
        for (const PageScreenRect& page : tab.view.page_screen_rects)
            if (page.page == 2)
                shown = to_page_fraction({page.rect, turned, c.view_rotation}, info, rect);
        ASSERT_TRUE(shown) << "the last page is painted";
        // The whole rectangle must lie inside the view; a corner showing is not enough.
        const ViewRect& view = tab.view.visible_rect;
        EXPECT_TRUE(contains_rect(view, *shown))
            << shown->min_x << "," << shown->min_y << " to " << shown->max_x << ","
            << shown->max_y << " in " << view.min_x << "," << view.min_y << " to " << view.max_x
            << "," << view.max_y;
        ASSERT_TRUE(tab.frame.area.overlays.flash_mark);
        EXPECT_EQ(tab.frame.area.overlays.flash_mark->page, 2u);
        EXPECT_EQ(tab.frame.area.overlays.flash_mark->rect, rect);
    }
}

}  // namespace
}  // namespace ts::ui
