/*
 * Checks the text sections from single labels and fields up to whole commits. The fields, font
 * lists and pane are drawn in ImGui test frames, where ItemFinder locates an item by its id and
 * presses it as a user would. The commit tests work on a one-page document and judge the outcome
 * by the session's edit count and by the TextEditSession left in the tab's record. Some of them
 * hold an edit back, to look at the state between its start and its landing.
 */
#include "ui/editing/text_edit_section.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "edit/added_items.hpp"
#include "engine/tool_catalog.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/editing/text_box_commit.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/docked_panels.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/one_page_app.hpp"
#include "ui/testing/worker_gate.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {
namespace {

using testing::item_id;
using testing::ItemFinder;

TEST(TextEditSection, LineSpacingLabels) {
    // Zero stands for "not set" and gives the row's name; the other values are shown with two
    // decimals, so 2 becomes "2.00×".
    EXPECT_EQ(line_spacing_label(0), "Line spacing");
    EXPECT_EQ(line_spacing_label(1.5), "1.50×");
    EXPECT_EQ(line_spacing_label(1.15), "1.15×");
    EXPECT_EQ(line_spacing_label(2), "2.00×");
}

TEST(TextEditSection, TheCurrentFormatCarriesTheRowsAndTheBaselineResets) {
    // The horizontal scale stays at its default of 100, so it must come out of the format as no
    // value at all. The reset then copies "new" over "old" and marks the session saved.
    TextEditSession session;
    session.text = "new";
    session.baseline_text = "old";
    session.underline = true;
    session.line_spacing = 1.5;
    session.char_spacing = -2;
    session.font_resource = "F2";
    const edit::TextFormat format = current_text_format(session);
    EXPECT_EQ(format.underline, true);
    EXPECT_EQ(format.line_spacing, 1.5);
    EXPECT_EQ(format.char_spacing, -2);
    EXPECT_EQ(format.horizontal_scale, std::nullopt) << "100 % is no override";
    EXPECT_EQ(format.font_family, "F2");
    reset_text_edit_baseline(session);
    EXPECT_EQ(session.baseline_text, "new");
    EXPECT_TRUE(session.saved);
}

// Drags a number field from its middle by `dx` points; the changes seen.
struct DragResult {
    double value = 0;
    int dragging = 0;
    int finished = 0;
};
// The row is drawn on the same `r.value` in each frame, so the value one frame leaves is the next
// frame's input. If the field isn't found, the start value comes back with both counts at zero.
DragResult drag(FieldChange (*row)(double&), double start, const char* id, float dx) {
    testing::WidgetFrame ui(false, ImVec2(420, 120));
    DragResult r;
    r.value = start;
    ItemFinder finder(ui, [&] {
        const FieldChange change = row(r.value);
        r.dragging += change == FieldChange::Dragging;
        r.finished += change == FieldChange::Finished;
    });
    finder.frame();
    const auto at = finder.find(item_id(ImGui::FindWindowByName("widgets"), {}, id));
    EXPECT_TRUE(at);
    if (!at) return r;
    ImGuiIO& io = ImGui::GetIO();
    // The press gets a frame of its own before the pointer moves, so that the field is already
    // held when the movement begins.
    io.MouseDown[0] = true;
    finder.frame();
    // The way is cut into 40 small moves, 7.5 points each for a `dx` of -300, so that changes are
    // reported while the button is still down.
    for (int step = 1; step <= 40; ++step) {
        io.MousePos = ImVec2(at->x + dx * step / 40.0f, at->y);
        finder.frame();
    }
    // The second frame after the release is there for the count: a field that reported its end
    // again would bring `finished` to 2.
    io.MouseDown[0] = false;
    finder.frame();
    finder.frame();
    return r;
}

TEST(TextEditSection, NumberFieldsStopAtTheirLimitsAndChangeOncePerDrag) {
    struct Case {
        FieldChange (*row)(double&);
        const char* id;
        double start;
        float dx;
        double limit;
    };
    // Each drag goes well past its limit. At 0.1 per point, -300 points would give -30 and 1000
    // points 100, against limits of -5 and 50; at 1 per point, the scale would go from 100 to -200
    // or 1100, against 10 and 400.
    const Case cases[] = {
        {character_spacing_row, "##character-spacing", 0, -300, -5},
        {character_spacing_row, "##character-spacing", 0, 1000, 50},
        {horizontal_scale_row, "##horizontal-scale", 100, -300, 10},
        {horizontal_scale_row, "##horizontal-scale", 100, 1000, 400},
    };
    for (const Case& c : cases) {
        const DragResult r = drag(c.row, c.start, c.id, c.dx);
        EXPECT_EQ(r.value, c.limit) << c.id;
        EXPECT_GT(r.dragging, 0) << c.id;
        EXPECT_EQ(r.finished, 1) << c.id << ": one edit per drag";
    }
}

TEST(TextEditSection, FontChoicesKeepSourceFontsAndLeaveTheApprovedOnesOut) {
    testing::WidgetFrame ui(false, ImVec2(420, 200));
    std::vector<edit::PageFont> fonts{{"F1", "Inter", {}},
                                      {"TSApprovedHelvetica", "Helvetica", {}}};
    // Starting with a chosen font gives the press something to clear; from an empty choice the
    // last expectation would hold without it.
    std::optional<std::string> chosen = "F1";
    bool changed = false;
    ItemFinder finder(ui, [&] { font_resource_choices(changed, chosen, fonts); });
    finder.frame();
    ImGuiWindow* window = ImGui::FindWindowByName("widgets");
    EXPECT_FALSE(finder.find(item_id(window, {"1"}, "Helvetica")))
        << "the approved font is not listed";
    const auto keep = finder.find(item_id(window, {}, "Keep source fonts"));
    ASSERT_TRUE(keep);
    finder.click(*keep);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(chosen) << "the paragraph keeps its source fonts";
}

TEST(TextEditSection, InstalledFontsWhileTheDiscoveryRuns) {
    testing::WidgetFrame ui(false, ImVec2(420, 200));
    App app = default_app();
    // An empty optional means the search still runs; the optional holding an empty list, below,
    // means it ended without finding a font. The list has to cope with both.
    const std::optional<std::vector<engine::FontFileEntry>> running;
    ui.frame([&] { installed_font_choices(area_scope(app), 0, running); });
    const std::optional<std::vector<engine::FontFileEntry>> none{
        std::vector<engine::FontFileEntry>{}};
    ui.frame([&] { installed_font_choices(area_scope(app), 0, none); });
    // Nothing to press either way: only labels were drawn.
    EXPECT_EQ(ImGui::GetCurrentContext()->HoveredId, 0u);
}

// The search runs once per process, so it is watched in a process of its own.
TEST(TextEditSectionDeathTest, TheEndOfTheFontSearchWakesTheWindow) {
    // In this style GoogleTest starts the test program anew for the child instead of only forking,
    // so a search that an earlier test began in this process doesn't count there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, whose exit code is the only result that comes back: 0
    // if a frame was asked for within 60 seconds, 1 if not.
    EXPECT_EXIT(
        {
            FakeShell shell;
            discovered_fonts(shell.context().weak_from_this());
            const bool woken = shell.wait_for_next_frame(std::chrono::seconds(60)) &&
                               shell.context().repaint_requests() > 0;
            std::exit(woken ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The box is made the way the add-text tool makes one, from a draft that is committed, so the
// document holds a real added item before the panel is drawn for it.
TEST(TextEditSection, RestylingASelectedBoxRestylesItAndTheNextBox) {
    testing::OnePageApp doc;
    App& app = doc.app;
    TextBoxDraft draft;
    draft.spec.text = "Styled";
    draft.spec.rect = {10, 60, 190, 90};
    tool_record<EditingTabRecord>(app.documents.tabs[0]).added_text.draft = draft;
    ASSERT_TRUE(commit_text_box(edit_scope(app), 0));
    testing::WidgetFrame ui(false, ImVec2(420, 420));
    const AddedItemRef item{0, 0};
    // The box is read from the document again for each frame, since a restyle changes the item
    // there and a spec kept from before would show the old style. `std::get` throws if the item
    // isn't added text.
    const auto listed = [&] {
        return std::get<edit::AddedText>(edit::added_items(*doc.session().document).at(0).content);
    };
    TextBoxSpec shown = listed();
    ItemFinder finder(ui, [&] {
        shown = listed();
        show_added_text_section(area_scope(app), app.panels.new_text_format, item, shown);
    });
    finder.frame();
    const auto bold =
        finder.find(item_id(ImGui::FindWindowByName("widgets"), {"format-text"}, "##bold"));
    ASSERT_TRUE(bold);
    // Taken after the box was committed, so that only the press on Bold is counted.
    const std::uint64_t before = doc.session().edit_count;
    finder.click(*bold);
    EXPECT_EQ(doc.session().edit_count, before + 1) << "one \"Edit content\"";
    EXPECT_TRUE(listed().bold);
    EXPECT_EQ(listed().text, "Styled");
    EXPECT_TRUE(app.panels.new_text_format.bold) << "the next box gets the style";
    // Only the style carries over: "Styled" belongs to the box on the page and must not turn up in
    // the next one.
    EXPECT_TRUE(app.panels.new_text_format.text.empty());
}

// Three outcomes are covered: an edit that lands within the commit call, one that is still running
// when the call returns, and one that is refused.
TEST(TextEditSection, ACommitWritesTheParagraphAndReadsItAgain) {
    for (const bool long_edit : {false, true}) {
        SCOPED_TRACE(long_edit ? "the edit outlives the frame's wait" : "the edit ends at once");
        testing::OnePageApp doc;
        App& app = doc.app;
        TextEditSession state;
        state.text = "Edited";
        const std::uint64_t before = doc.session().edit_count;
        std::optional<testing::HeldEdits> held;
        // The hold has to be in place before the commit, otherwise the edit could land before the
        // state in between is looked at.
        if (long_edit) held.emplace(app);
        commit_text_edit_session(area_scope(app), 0, state);
        ASSERT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit);
        if (held) {
            ASSERT_TRUE(held->running());
            // Until the edit lands, the tab shows the text as typed but doesn't count it as saved.
            EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->saved)
                << "not written yet";
            EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->text,
                      "Edited");
            held->finish();
        }
        EXPECT_EQ(doc.session().edit_count, before + 1) << "one \"Edit text\"";
        const TextEditSession& after =
            *tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit;
        EXPECT_TRUE(after.saved);
        // The text is now what was read back from the page, so it is searched for "Edited" instead
        // of compared whole. The baseline must come from that same reading, or the paragraph would
        // count as changed right after its commit.
        EXPECT_NE(after.text.find("Edited"), std::string::npos) << after.text;
        EXPECT_EQ(after.text, after.baseline_text);
    }

    testing::OnePageApp doc;
    App& app = doc.app;
    const std::uint64_t before = doc.session().edit_count;
    TextEditSession refused;
    // The page has no text region 99, so the edit has nothing to apply to. Underline is switched
    // away from its default to show that the session kept is the user's and not a fresh one.
    refused.paragraph = 99;
    refused.text = "nowhere";
    refused.underline = true;
    commit_text_edit_session(area_scope(app), 0, refused);
    ASSERT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit);
    EXPECT_EQ(doc.session().edit_count, before) << "refused: the page is unchanged";
    EXPECT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->underline)
        << "the user's values are kept";
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->saved);
}

// A commit asked for while an earlier one runs waits behind it; the earlier
// one's landing leaves the later session alone, which reads the page once
// its own edit has landed.
TEST(TextEditSection, ACommitQueuedBehindARunningOneKeepsItsSessionUntilItLands) {
    testing::OnePageApp doc;
    App& app = doc.app;
    // With this wait the commit returns while its edit is still stopped at the gate; the test then
    // goes on to ask for the second commit.
    app.editing.edit_frame_wait = kEditFrameWait;
    WorkerGate first_run;
    WorkerGate second_run;
    // Declared after the gates and the document, these are destroyed before them, so a failed
    // assertion that leaves the test early doesn't tear the document down with a worker still held
    // at a gate.
    const ReleaseAtEnd first_released{first_run};
    const ReleaseAtEnd second_released{second_run};
    std::atomic<int> runs = 0;
    // The first run stops at the first gate and later ones at the second. The counter is atomic
    // because the hook runs on a worker thread while the test's own thread goes on.
    app.documents.engine.edit_run_hook = [&] { (runs++ == 0 ? first_run : second_run).pass(); };
    const std::uint64_t before = doc.session().edit_count;
    TextEditSession first;
    first.text = "First";
    commit_text_edit_session(area_scope(app), 0, first);
    // The first edit must be known to run before the second commit is made; only then does the
    // second have to queue.
    ASSERT_TRUE(first_run.reached_by(std::chrono::seconds(20)));
    TextEditSession second;
    second.text = "Second";
    second.underline = true;
    commit_text_edit_session(area_scope(app), 0, second);
    EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->text, "Second")
        << "shown at once";

    first_run.release();
    // Waiting only sees the first edit's work through; the poll that follows lands it and lets the
    // queued one start, which is why the second gate is checked after the poll.
    ASSERT_TRUE(wait_for_edit(*app.editing.running_edit, std::nullopt));
    poll_running_edit(edit_scope(app));
    ASSERT_TRUE(second_run.reached_by(std::chrono::seconds(20))) << "the second starts then";
    // Just the first edit has landed here, so the count is up by one while the tab already holds
    // the second session, unsaved.
    EXPECT_EQ(doc.session().edit_count, before + 1);
    EXPECT_EQ(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->text, "Second");
    EXPECT_TRUE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->underline);
    EXPECT_FALSE(tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->saved)
        << "the first's landing left it alone";

    second_run.release();
    settle_running_edit(edit_scope(app));
    EXPECT_EQ(doc.session().edit_count, before + 2);
    const TextEditSession& after = *tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit;
    EXPECT_TRUE(after.saved);
    EXPECT_NE(after.text.find("Second"), std::string::npos) << after.text;
    EXPECT_EQ(after.text, after.baseline_text);
}

// The Edit pane's texts in one frame.
std::string edit_pane_texts(App& app) {
    testing::WidgetFrame ui(false, ImVec2(320, 900));
    std::string texts;
    // Each pass overwrites `texts`, so the second frame's text is returned, drawn when ImGui
    // already knows the window's sizes from the first.
    for (int i = 0; i < 2; ++i) {
        ui.frame([&] {
            texts = logged_text([&] {
                show_tools_pane(app, theme_palette(ui.context()), *engine::tool_group("edit"));
            });
        });
    }
    return texts;
}

TEST(TextEditSection, TheEditPaneCountsSelectedObjectsAndShowsTheSession) {
    testing::OnePageApp doc;
    App& app = doc.app;
    app.workspace.page_tool = PageTool::EditText;
    EXPECT_NE(edit_pane_texts(app).find("Shift-click to select several objects."),
              std::string::npos);
    // Only the number of boxes matters for this text, so empty ones do. Three and then one cover
    // the plural and the singular.
    tool_record<EditingTabRecord>(app.documents.tabs[0]).object_selection.selected_boxes.resize(3);
    std::string texts = edit_pane_texts(app);
    EXPECT_NE(texts.find("3 objects selected"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Drag the selection to move it."), std::string::npos);
    tool_record<EditingTabRecord>(app.documents.tabs[0]).object_selection.selected_boxes.resize(1);
    EXPECT_NE(edit_pane_texts(app).find("1 object selected"), std::string::npos);

    // A default session has a line spacing of 0 and no font resource, so the row shows its plain
    // name and the font list "Keep source fonts". Setting 1.5 below turns the name into the value.
    tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit = TextEditSession{};
    texts = edit_pane_texts(app);
    EXPECT_NE(texts.find("Line spacing"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Character spacing"), std::string::npos);
    EXPECT_NE(texts.find("Keep source fonts"), std::string::npos);
    tool_record<EditingTabRecord>(app.documents.tabs[0]).text_edit->line_spacing = 1.5;
    EXPECT_NE(edit_pane_texts(app).find("1.50×"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
