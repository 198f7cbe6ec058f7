// The JavaScript Console and Document JavaScripts dialogs in real frames:
// what their buttons do to the log, the fields and the document's scripts.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/session_queries.hpp"
#include "forms/document_javascripts.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/document_js_dialog.hpp"
#include "ui/dialogs/js_console_dialog.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The program running in frames with its own temporary folder; tests set dialog state directly,
// click footer buttons and read the result from `app` or from the document.
struct ScriptFrames : AppFrames {
    TestFolder folder;

    void open_document() {
        start();
        app.synchronous_work = true;
        // The tab is checked right after this call with no frame between, so the opening has to
        // finish inside it.
        open_paths(area_scope(app), testing::write_pdf(folder.path() / "form.pdf"));
        ASSERT_EQ(app.documents.tabs.size(), 1u);
    }
    void show(Dialog kind) {
        // Requests the dialog the way a command does, then draws two frames so that it is in place
        // before anything is clicked.
        app.requests.dialog = DialogKind{kind, 0};
        frame();
        frame();
    }
    // Clicks footer button `index` of the row, primary first.
    void click_footer(std::vector<std::string_view> english, std::size_t index) {
        // The position is worked out from the row passed in, so `english` must name the dialog's
        // whole footer in its order, not just the button wanted. The labels are translated first,
        // because their shown text is what the footer lays out.
        std::vector<std::string> labels;
        for (const std::string_view label : english) labels.emplace_back(tr(label));
        std::vector<RowButton> row;
        for (std::size_t i = 0; i < labels.size(); ++i) row.push_back({labels[i], i == 0});
        testing::click_at(*this, testing::row_button_centre(*this, "dialog", row, index));
    }
    std::vector<forms::DocumentScript> scripts() {
        // Looked up afresh on each call, so the scripts are those of the document as it stands
        // now. The session must have an editable document, as one from open_document() does.
        const engine::Session* session =
            engine::find_session(app.documents.engine, app.documents.tabs[0].document_id);
        return forms::document_javascripts(*session->document);
    }
};

// The place in these rows is the index given to click_footer: 0 is the primary button, 1 is Close,
// and 2 is Clear or Delete.
const std::vector<std::string_view> kConsoleRow{"Run", "Close", "Clear"};
const std::vector<std::string_view> kScriptsRow{"Save", "Close", "Delete"};

// Walks through the footer: Run on blank text, Run on real text, Clear twice, then Close. A run
// adds two lines to the log, the echo and the answer, and the trimming affects the echo but not
// the box.
TEST(JsConsole, RunEchoesTheTrimmedInputAndAnswersThatScriptsAreOff) {
    ScriptFrames frames;
    frames.open_document();
    App& app = frames.app;
    frames.show(Dialog::JsConsole);
    app.dialogs.console_input = "   ";
    frames.click_footer(kConsoleRow, 0);
    EXPECT_TRUE(app.dialogs.console_log.empty()) << "a blank input runs nothing";

    app.dialogs.console_input = "  x \n";
    frames.click_footer(kConsoleRow, 0);
    EXPECT_EQ(app.dialogs.console_log,
              (std::vector<std::string>{
                  "> x", "Error: JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)"}));
    EXPECT_EQ(app.dialogs.console_input, "  x \n") << "the box keeps what was typed";

    frames.click_footer(kConsoleRow, 2);
    EXPECT_TRUE(app.dialogs.console_log.empty());
    frames.click_footer(kConsoleRow, 2);
    EXPECT_TRUE(app.dialogs.console_log.empty()) << "Clear on an empty log";
    // Clear, unlike Close, leaves the dialog open.
    EXPECT_TRUE(app.requests.dialog);
    frames.click_footer(kConsoleRow, 1);
    EXPECT_FALSE(app.requests.dialog);
}

// The console's input box lies under its log frame.
ImVec2 inside_console_input(ScriptFrames& frames) {
    // ImGui's calls work on one global current context, so the shell's has to be set before its
    // windows are listed.
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        // A child window's full name also holds its parent's name and an id, so the log is found
        // by a part of the name.
        if (std::string_view(window->Name).find("js-console-log") != std::string_view::npos)
            return ImVec2(window->Pos.x + 40.0f, window->Pos.y + window->Size.y + 30.0f);
    }
    // No log window was found; this point lies outside the display, so the click that follows
    // reaches no box.
    return ImVec2(-1.0f, -1.0f);
}

// The console open on a document, `input` in its box and the box clicked.
void click_into_console_holding(ScriptFrames& frames, std::string input) {
    frames.open_document();
    frames.show(Dialog::JsConsole);
    // Set after the dialog is shown but before the click, so that the box takes up this text when
    // it becomes active.
    frames.app.dialogs.console_input = std::move(input);
    testing::click_at(frames, inside_console_input(frames));
}

void press_ctrl_enter(ScriptFrames& frames) {
    // Enter is sent in both forms, as an ImGui key and as a GLFW key with Control, since the input
    // box reads the first and shortcuts come with the second.
    frames.shell.press_key(ImGuiKey_Enter);
    frames.shell.press_shortcut(GLFW_KEY_ENTER, GLFW_MOD_CONTROL);
}

// The first half runs "y" from the keyboard alone. The second brings a click on Run and Ctrl+Enter
// together and expects one echo and one answer, so 2 log lines and not 4.
TEST(JsConsole, CtrlEnterInTheInputRunsItAndWithRunInTheSameFrameOnlyOnce) {
    ScriptFrames frames;
    App& app = frames.app;
    click_into_console_holding(frames, "y");
    press_ctrl_enter(frames);
    frames.frame();
    ASSERT_EQ(app.dialogs.console_log.size(), 2u);
    EXPECT_EQ(app.dialogs.console_log[0], "> y");
    EXPECT_EQ(app.dialogs.console_input, "y") << "no line break went in";

    // Emptied so that the count at the end belongs to the second half alone.
    app.dialogs.console_log.clear();
    testing::click_at(frames, inside_console_input(frames));
    const std::string run(tr("Run")), close(tr("Close")), clear(tr("Clear"));
    const RowButton row[] = {{run, true}, {close}, {clear}};
    // Worked out before the input is sent, so that nothing has to be measured between the click
    // and the keys.
    const ImVec2 run_button = testing::row_button_centre(frames, "dialog", row, 0);
    // No frame is drawn between the click and the key press, so both are waiting when the next one
    // starts.
    frames.shell.click(run_button);
    press_ctrl_enter(frames);
    frames.frame();
    frames.frame();
    EXPECT_EQ(app.dialogs.console_log.size(), 2u) << "one run";
}

TEST(JsConsole, EnterAloneOrWithShiftStartsALineInTheInput) {
    // Only Ctrl+Enter or Run runs it (above).
    for (const int glfw_mods : {0, GLFW_MOD_SHIFT}) {
        SCOPED_TRACE(glfw_mods == 0 ? "Enter" : "Shift+Enter");
        // Fresh frames for each key, so the text and log of the first round can't affect the
        // second.
        ScriptFrames frames;
        App& app = frames.app;
        click_into_console_holding(frames, "y");
        // Moves the caret behind the "y"; the line break then lands at the end, giving "y\n".
        frames.shell.press_key(ImGuiKey_End);
        frames.frame();
        frames.shell.press_key(ImGuiKey_Enter);
        // Plain Enter has no modifier to report, so the GLFW form is sent for Shift+Enter alone.
        if (glfw_mods != 0) frames.shell.press_shortcut(GLFW_KEY_ENTER, glfw_mods);
        frames.frame();
        frames.frame();
        EXPECT_TRUE(app.dialogs.console_log.empty()) << "nothing ran";
        EXPECT_EQ(app.dialogs.console_input, "y\n");
    }
}

// One script is saved, kept through a Delete and a Save that must do nothing, deleted, and brought
// back by undo. The document's own scripts are checked after each click, and the dialog's list
// after a further frame.
TEST(DocumentScripts, SaveTrimsTheNameAndDeleteNeedsTheExactName) {
    ScriptFrames frames;
    frames.open_document();
    App& app = frames.app;
    frames.show(Dialog::DocumentJs);
    DocumentJsState& state = app.dialogs.tool_dialogs.document_js;
    state.name = "  totals ";
    state.source = "app.alert(1);";
    frames.click_footer(kScriptsRow, 0);
    EXPECT_EQ(frames.scripts(), (std::vector<forms::DocumentScript>{{"totals", "app.alert(1);"}}));
    EXPECT_EQ(state.name, "  totals ") << "the fields keep their values";
    frames.frame();
    EXPECT_EQ(state.scripts.size(), 1u) << "the list follows the edit";

    // "Totals" against the stored "totals": the match is exact in case.
    state.name = "Totals";
    frames.click_footer(kScriptsRow, 2);
    EXPECT_EQ(frames.scripts().size(), 1u) << "a name differing in case deletes nothing";
    state.name = "   ";
    state.source = "ignored";
    frames.click_footer(kScriptsRow, 0);
    EXPECT_EQ(frames.scripts().size(), 1u) << "a name of spaces saves nothing";

    // The space in front is trimmed before the match, so this does find "totals". A Delete that
    // succeeds also empties both fields, unlike Save.
    state.name = " totals";
    frames.click_footer(kScriptsRow, 2);
    EXPECT_TRUE(frames.scripts().empty());
    EXPECT_EQ(state.name, "");
    EXPECT_EQ(state.source, "");
    // Takes back the delete, the latest edit made.
    undo(edit_scope(app), app.combine);
    frames.frame();
    EXPECT_EQ(state.scripts.size(), 1u) << "undo brings it back, and the list follows";
}

// Delete must leave the typed name and the dialog alone when there is no script to act on; a
// successful Delete would have emptied the name.
TEST(DocumentScripts, ADocumentWithoutAnEditableRecordListsNothing) {
    ScriptFrames frames;
    frames.start();
    frames.add_document("view-only.pdf");
    frames.app.documents.active_tab = 0;
    frames.show(Dialog::DocumentJs);
    DocumentJsState& state = frames.app.dialogs.tool_dialogs.document_js;
    EXPECT_TRUE(state.scripts.empty());
    state.name = "anything";
    frames.click_footer(kScriptsRow, 2);
    EXPECT_EQ(state.name, "anything") << "Delete did nothing";
    EXPECT_TRUE(frames.app.requests.dialog);
}

TEST(DocumentScripts, TheCommandOpensWithEmptyFields) {
    ScriptFrames frames;
    frames.open_document();
    // Leftovers of an earlier use, which the command has to clear.
    frames.app.dialogs.tool_dialogs.document_js.name = "old";
    frames.app.dialogs.tool_dialogs.document_js.source = "old()";
    // Run by its id, so finding the command in its table is tested along with what it does.
    ASSERT_TRUE(run_command(frames.app, "tools.document_js"));
    ASSERT_TRUE(frames.app.requests.dialog);
    EXPECT_EQ(frames.app.requests.dialog->kind, Dialog::DocumentJs);
    EXPECT_EQ(frames.app.dialogs.tool_dialogs.document_js.name, "");
    EXPECT_EQ(frames.app.dialogs.tool_dialogs.document_js.source, "");
}

}  // namespace
}  // namespace ts::ui
