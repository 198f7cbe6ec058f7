// Shortcuts, the quit key, the save prompt's keys, the close button and the
// tool keys, on key presses injected into real frames.
#include "ui/app/keyboard.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "edit/testing/object_pages.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/frame_logic.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/testing/text_pdf.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/environment_variable.hpp"
#include "ui/testing/modal_windows.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/zoom_snap/testing/fake_clipboard.hpp"

namespace ts::ui {
namespace {

// Runs each test on real frames of an app whose shell is fed injected keys and records the window
// commands it is sent. Members are destroyed in reverse order, so `frames` and the app inside it
// go before `folder`, which holds the PDFs the app has opened.
class Keyboard : public ::testing::Test {
  protected:
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    void SetUp() override { frames.start(); }

    // Leaves the new file as the active tab. A failed ASSERT here returns from this helper only
    // and the calling test runs on, so tests that index several tabs check the tab count
    // themselves.
    void open(const std::string& name) {
        open_paths(area_scope(app), testing::write_pdf(folder.path() / name, 3));
        // Opened after the first frame, the file goes through the worker.
        ASSERT_TRUE(
            testing::take_results_until(app, [&] { return !app.opening.pending_opens.size(); }));
    }
    // A three-page book whose first page's text has arrived.
    DocumentTab& open_book_with_text() {
        const auto bytes = testing::text_pdf_bytes(3);
        return open_with_text("book.pdf", std::string(bytes.begin(), bytes.end()));
    }
    // The file `bytes`, once its first page's text has arrived.
    DocumentTab& open_with_text(const std::string& name, const std::string& bytes) {
        // EXPECT rather than ASSERT below: a failed ASSERT returns without a value, which a
        // function returning a reference can't do.
        open_paths(area_scope(app), testing::write_file(folder.path() / name, bytes));
        EXPECT_TRUE(
            testing::take_results_until(app, [&] { return !app.opening.pending_opens.size(); }));
        // Takes the first tab, so this must be the first file a test opens. If the open failed,
        // at() throws instead of handing back a bad reference.
        DocumentTab& tab = app.documents.tabs.at(0);
        // The text arrives while frames run, so each round draws one and then sleeps 5 ms. 6000
        // rounds give a slow machine at least 30 seconds before the test fails.
        for (int i = 0; i < 6000 && !tab.caches.page_texts.contains(0); ++i) {
            frames.frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(tab.caches.page_texts.contains(0)) << "the first page's text never came";
        return tab;
    }
    // Sends the key to the app's shortcuts only, then runs the one frame that handles it. A test
    // in which ImGui must see the key as well also calls press_key.
    void press(int key, int mods) {
        frames.shell.press_shortcut(key, mods);
        frames.frame();
    }
    // Sets the session's dirty flag directly, with no real edit behind it. `tab` is a position in
    // the tab list, not a document id.
    void mark_unsaved(std::size_t tab) {
        session_of(app.documents, app.documents.tabs[tab].document_id)->dirty = true;
    }
    bool sent_close() {
        for (const ViewportCommand& command : frames.shell.sent()) {
            if (std::holds_alternative<command::Close>(command)) return true;
        }
        return false;
    }
};

// Walks the whole command table, so a new shortcut whose key name has no GLFW code, or which lacks
// Ctrl, fails here with its command id.
TEST(ShortcutKeys, EveryShortcutHasAKeyAndModifiers) {
    for (const CommandEntry& entry : command_table()) {
        if (!entry.shortcut) continue;
        EXPECT_TRUE(glfw_key_of(entry.shortcut->key)) << entry.id;
        EXPECT_NE(glfw_mods_of(*entry.shortcut) & GLFW_MOD_CONTROL, 0) << entry.id;
    }
    EXPECT_EQ(glfw_key_of("Tab"), GLFW_KEY_TAB);
    EXPECT_EQ(glfw_key_of("["), GLFW_KEY_LEFT_BRACKET);
    EXPECT_EQ(glfw_key_of(","), GLFW_KEY_COMMA);
    EXPECT_EQ(glfw_key_of("3"), GLFW_KEY_3);
    // Names match exactly: a lower-case "a" finds nothing. Enter has no entry either, although the
    // save prompt does answer to that key.
    EXPECT_FALSE(glfw_key_of("Enter"));
    EXPECT_FALSE(glfw_key_of("a"));
}

// Ctrl+Shift+Z also contains Ctrl+Z, so the match has to prefer the fuller combination. The file
// has no edits, and the notice about an empty history tells which of the two commands ran.
TEST_F(Keyboard, TheShortcutWithMoreModifiersWins) {
    open("a.pdf");
    press(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_EQ(app.notice.notice, "Nothing to redo");
    // Cleared so that the next notice can only come from the next key press.
    app.notice.notice.reset();
    press(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    EXPECT_EQ(app.notice.notice, "Nothing to undo");
    app.notice.notice.reset();
    press(GLFW_KEY_Z, 0);
    EXPECT_FALSE(app.notice.notice) << "a plain Z is no shortcut";
}

// With two tabs both steps wrap round: Ctrl+Tab goes from the last tab, 1, to 0, and
// Ctrl+Shift+Tab goes from 0 back to 1.
TEST_F(Keyboard, ControlTabCyclesTheTabsAndControlWClosesOne) {
    open("a.pdf");
    open("b.pdf");
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    ASSERT_EQ(app.documents.active_tab, 1u);
    press(GLFW_KEY_TAB, GLFW_MOD_CONTROL);
    EXPECT_EQ(app.documents.active_tab, 0u);
    press(GLFW_KEY_TAB, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_EQ(app.documents.active_tab, 1u);
    // No document is unsaved, so the tab closes without a prompt.
    press(GLFW_KEY_W, GLFW_MOD_CONTROL);
    EXPECT_EQ(app.documents.tabs.size(), 1u);
}

TEST_F(Keyboard, QuitAsksFirstWhenADocumentIsUnsaved) {
    open("a.pdf");
    open("b.pdf");
    // The unsaved document is tab 0 while tab 1 is active, so quitting has to look at all the tabs
    // and not just the one shown.
    mark_unsaved(0);
    press(GLFW_KEY_Q, GLFW_MOD_CONTROL);
    ASSERT_TRUE(app.requests.pending_close);
    EXPECT_FALSE(sent_close());
    EXPECT_TRUE(app.documents.unsaved_flag->load());
    // Escape drops the whole quit: the prompt goes, both tabs stay and nothing is confirmed, so
    // the next Ctrl+Q has to ask again.
    press(GLFW_KEY_ESCAPE, 0);
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_EQ(app.documents.tabs.size(), 2u);
    EXPECT_FALSE(app.documents.quit_confirmed);

    press(GLFW_KEY_Q, GLFW_MOD_CONTROL);
    press(GLFW_KEY_D, GLFW_MOD_CONTROL);  // don't save
    EXPECT_TRUE(app.documents.quit_confirmed);
    EXPECT_TRUE(sent_close());
}

// The quit key needs exactly Ctrl. With Shift added nothing is confirmed, even though there is no
// unsaved document to hold the quit up.
TEST_F(Keyboard, QuitWithNothingUnsavedClosesAtOnce) {
    open("a.pdf");
    press(GLFW_KEY_Q, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_FALSE(app.documents.quit_confirmed) << "Shift+Q is no quit key";
    press(GLFW_KEY_Q, GLFW_MOD_CONTROL);
    EXPECT_TRUE(app.documents.quit_confirmed);
    EXPECT_TRUE(sent_close());
}

TEST_F(Keyboard, TheCloseButtonWaitsForTheSavePrompt) {
    open("a.pdf");
    mark_unsaved(0);
    // Stands in for the user pressing the window's close button. The frame must answer with
    // CancelClose, or the window would go while the prompt still waits for its answer.
    frames.shell.context().viewport().close_requested = true;
    frames.frame();
    ASSERT_TRUE(app.requests.pending_close);
    bool cancelled = false;
    for (const ViewportCommand& command : frames.shell.sent()) {
        cancelled |= std::holds_alternative<command::CancelClose>(command);
    }
    EXPECT_TRUE(cancelled);
    // Lowered before the answer, so the Close expected below comes from the answered prompt and
    // not from a second request.
    frames.shell.context().viewport().close_requested = false;
    press(GLFW_KEY_ENTER, 0);  // save: it is written, so the window may close
    EXPECT_FALSE(app.requests.pending_close);
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0));
    EXPECT_TRUE(sent_close());
}

TEST_F(Keyboard, ATextFieldKeepsUndoButNotSave) {
    open("a.pdf");
    std::string text = "typed";
    // Draws a text field after the app's logic in the same frame, so the logic sees the keyboard
    // state that earlier frames left behind.
    const auto frame_with_field = [&] {
        frames.shell.frame([&](ShellContext& context) {
            frame_logic(app, context);
            ImGui::Begin("field");
            // SetKeyboardFocusHere applies to the next widget. It is asked for only while nothing
            // is active, so a field that already has the keyboard is left alone.
            if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
            char buffer[32] = "typed";
            ImGui::InputText("##field", buffer, sizeof buffer);
            ImGui::End();
        });
    };
    // ImGui grants the focus and raises WantTextInput in later frames than the request, hence
    // several frames before the check.
    for (int i = 0; i < 4; ++i) frame_with_field();
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    mark_unsaved(0);
    frames.shell.press_shortcut(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    frame_with_field();
    // Had the app taken the key, the unedited document would have answered "Nothing to undo", so
    // an empty notice shows that undo did not run.
    EXPECT_FALSE(app.notice.notice) << "Ctrl+Z belongs to the field";
    EXPECT_TRUE(tab_has_unsaved_changes(app.documents, 0));
    frames.shell.press_shortcut(GLFW_KEY_S, GLFW_MOD_CONTROL);
    frame_with_field();
    EXPECT_FALSE(tab_has_unsaved_changes(app.documents, 0)) << "Ctrl+S still saves";
}

TEST_F(Keyboard, ShortcutsWhileATextEditIsOpenRunInTheNextFrameOnThatDocument) {
    open("a.pdf");
    open("b.pdf");
    // An open text draft on the active tab, 1, is what makes the app hold commands back.
    tool_record<EditingTabRecord>(app.documents.tabs[1]).added_text.draft = TextBoxDraft{};
    tool_record<EditingTabRecord>(app.documents.tabs[1]).added_text.draft->spec.text = "draft";
    frames.shell.press_shortcut(GLFW_KEY_K, GLFW_MOD_CONTROL);  // the palette
    // Runs the frame logic alone, one call per frame, so each check can tell the frame that takes
    // the key from the frame that runs the command.
    frames.shell.frame([&](ShellContext& context) { frame_logic(app, context); });
    EXPECT_FALSE(app.chrome.palette_open) << "held back for a frame";
    frames.shell.frame([&](ShellContext& context) { frame_logic(app, context); });
    EXPECT_TRUE(app.chrome.palette_open);

    app.chrome.palette_open = false;
    frames.shell.press_shortcut(GLFW_KEY_K, GLFW_MOD_CONTROL);
    frames.shell.frame([&](ShellContext& context) { frame_logic(app, context); });
    // A held command belongs to the document it was pressed on. With tab 0 now active it is
    // dropped, not run there, so the palette stays closed.
    app.documents.active_tab = 0;  // another document before the held command runs
    frames.shell.frame([&](ShellContext& context) { frame_logic(app, context); });
    EXPECT_FALSE(app.chrome.palette_open);
}

// Space lends the hand tool while it is down and gives the earlier tool back on release. press_key
// holds a key for one frame, so a longer hold presses it again before each frame.
TEST_F(Keyboard, SpaceHoldsTheHandToolForAWhile) {
    open("a.pdf");
    app.workspace.page_tool = PageTool::EditText;
    const int space = ImGuiKey_Space;
    frames.shell.press_key(space);
    frames.frame();
    EXPECT_EQ(app.workspace.page_tool, PageTool::Hand);
    frames.frame();  // released
    EXPECT_EQ(app.workspace.page_tool, PageTool::EditText);

    frames.shell.press_key(space);
    frames.frame();
    frames.shell.press_key(space);
    // H arrives while Space is still held. It makes the hand tool the chosen one, so the release
    // in the next frame must not bring EditText back.
    press(GLFW_KEY_H, 0);
    frames.frame();
    EXPECT_EQ(app.workspace.page_tool, PageTool::Hand) << "H chose the hand tool for good";
}

TEST_F(Keyboard, CtrlShiftFOpensTheAdvancedSearchAndCtrlFTheFindBar) {
    open("a.pdf");
    DocumentTab& tab = app.documents.tabs.at(0);
    press(GLFW_KEY_F, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    ASSERT_TRUE(tab.view.find);
    EXPECT_TRUE(tab.advanced_search) << "the command's shortcut comes before the view's Ctrl+F";
    EXPECT_EQ(app.workspace.side_panel, kSearchPanel);

    // The find bar and the panel are put back by hand but advanced_search is left set, so the
    // plain Ctrl+F has to clear it.
    tab.view.find.reset();
    app.workspace.side_panel = kNoSidePanel;
    press(GLFW_KEY_F, GLFW_MOD_CONTROL);
    ASSERT_TRUE(tab.view.find);
    EXPECT_FALSE(tab.advanced_search);
    EXPECT_EQ(app.workspace.side_panel, kNoSidePanel);
}

// The book has three pages, yet only the text of the current one is selected. That text must have
// arrived first, which is why the helper waits for it.
TEST_F(Keyboard, CtrlASelectsAllTheTextOfThePage) {
    DocumentTab& tab = open_book_with_text();
    press(GLFW_KEY_A, GLFW_MOD_CONTROL);
    EXPECT_EQ(selected_text(tab), "page 0 of the book");
}

// Copy takes the page's selected text even while a picture is picked; the
// picture, as a file, only when no text is selected.
TEST_F(Keyboard, CopyTakesTheSelectedTextBeforeThePickedPicture) {
    // Points LOCALAPPDATA into the test folder, so that files written beneath it stay out of the
    // user's real profile.
    const EnvironmentVariable data("LOCALAPPDATA", (folder.path() / "data").string());
    const auto files = std::make_shared<testing::FakeImageClipboard>();
    // The test keeps its own pointer to the fake, so it can read which file the app put on the
    // clipboard.
    app.snapshots.image_clipboard = files;
    DocumentTab& tab = open_with_text("objects.pdf", edit::testing::object_page());
    const engine::Session& session = *session_of(app.documents, tab.document_id);
    const std::optional<cos::Rect> bounds = page_image_bounds(session, 0, 0);
    ASSERT_TRUE(bounds);
    // Both ways are held as std::function because two lambdas have different types, and the list
    // below needs pairs of one type.
    const std::function<void()> ctrl_c = [&] { press(GLFW_KEY_C, GLFW_MOD_CONTROL); };
    const std::function<void()> edit_copy = [&] { invoke_command(app, "edit.copy"); };
    for (const auto& [way, copy] :
         {std::pair{"Ctrl+C", ctrl_c}, std::pair{"Edit > Copy", edit_copy}}) {
        for (const bool text_selected : {true, false}) {
            SCOPED_TRACE(std::string(way) + (text_selected ? ", text selected" : ", no text"));
            // The four rounds share one app. Without clearing both clipboards and the selection,
            // the round without text would still find what the round before it had selected and
            // copied.
            ImGui::SetClipboardText("");
            files->file.clear();
            tab.view.text_selection.reset();
            if (text_selected) press(GLFW_KEY_A, GLFW_MOD_CONTROL);
            tab.frame.area.selected_image = SelectedImage{
                {bounds->x0, bounds->y0, bounds->x1, bounds->y1}, 0, 0, session.edit_count};
            copy();
            EXPECT_STREQ(ImGui::GetClipboardText(), text_selected ? "Hello" : "");
            // Exactly one clipboard is filled: with text selected it gets "Hello" and no file,
            // without it a file and no text.
            EXPECT_EQ(files->file.empty(), text_selected) << files->file;
        }
    }
}

TEST_F(Keyboard, CtrlAInATextFieldSelectsTheFieldsTextAndNotThePage) {
    // Keys as the real window reports them: GLFW codes through ImGui's key
    // map to the toolkit, the combination to the shortcuts.
    frames.shell.use_glfw_key_map();
    DocumentTab& tab = open_book_with_text();
    // Sends one key press both ways before a single frame, so the field and the shortcuts compete
    // for it as they do in the real window.
    const auto press_as_window = [&](ImGuiKey key, int glfw_key, int mods) {
        frames.shell.press_key(key);
        frames.shell.press_shortcut(glfw_key, mods);
        frames.frame();
    };
    press_as_window(static_cast<ImGuiKey>(GLFW_KEY_F), GLFW_KEY_F, GLFW_MOD_CONTROL);
    ASSERT_TRUE(tab.view.find) << "Ctrl+F opens the find bar";
    // Gives the new find bar a frame to take the keyboard before characters are sent to it.
    frames.frame();
    ImGui::GetIO().AddInputCharactersUTF8("needle");
    frames.frame();
    ASSERT_EQ(tab.view.find->input, "needle") << "the field has the keyboard";

    press_as_window(ImGuiKey_A, GLFW_KEY_A, GLFW_MOD_CONTROL);
    EXPECT_FALSE(selected_text(tab)) << "the page's text stays unselected";
    // Typing over a selection replaces it: the whole of the field was selected.
    ImGui::GetIO().AddInputCharactersUTF8("x");
    frames.frame();
    EXPECT_EQ(tab.view.find->input, "x");
}

// One Escape does one thing. With a drag and the find bar both open, the first press ends the drag
// and the second closes the bar.
TEST_F(Keyboard, EscapeEndsADragUnderWayAndNothingElse) {
    open("a.pdf");
    DocumentTab& tab = app.documents.tabs.at(0);
    tab.page_tools.area_drag = {true, 0, {10, 10}};
    tab.view.find = FindState{};
    press(GLFW_KEY_ESCAPE, 0);
    EXPECT_FALSE(tab.page_tools.area_drag.active);
    EXPECT_TRUE(tab.view.find) << "the same Escape does not also close the find bar";
    press(GLFW_KEY_ESCAPE, 0);
    EXPECT_FALSE(tab.view.find);
}

TEST_F(Keyboard, EscapeClosesTheOpenMenuAndNothingBeneathIt) {
    open("a.pdf");
    DocumentTab& tab = app.documents.tabs.at(0);
    tab.view.find = FindState{};
    // The first call opens the popup; the second only draws it, as every later frame does. Since
    // `escape` passes false too, nothing reopens the menu after the key has closed it.
    testing::frame_with_popup_in(frames, "menu-owner", true);
    testing::frame_with_popup_in(frames, "menu-owner", false);
    ASSERT_TRUE(testing::any_popup_open(frames));
    // As the window sends it: to the interface's keys and to the shortcuts.
    const auto escape = [&] {
        frames.shell.press_key(ImGuiKey_Escape);
        frames.shell.press_shortcut(GLFW_KEY_ESCAPE, 0);
        testing::frame_with_popup_in(frames, "menu-owner", false);
    };
    escape();
    EXPECT_FALSE(testing::any_popup_open(frames)) << "the menu closes although it is still drawn";
    EXPECT_TRUE(tab.view.find) << "the same Escape does not also close the find bar";
    escape();
    EXPECT_FALSE(tab.view.find);
}

TEST_F(Keyboard, OnlyTheActiveTabOfAFocusedWindowWithoutPromptsKeepsDragsAndHover) {
    open("a.pdf");
    open("b.pdf");
    ASSERT_EQ(app.documents.tabs.size(), 2u);
    app.documents.active_tab = 0;
    // These references hold because no tab is opened or closed in the rest of the test.
    DocumentTab& active = app.documents.tabs[0];
    DocumentTab& other = app.documents.tabs[1];
    // Gives both tabs the same drags, so any difference after a frame comes from which tab may
    // take input. Called again for each case, since the case before has ended them.
    const auto start_drags = [&] {
        for (DocumentTab* tab : {&active, &other}) {
            tab->page_tools.area_drag = {true, 0, {10, 10}};
            tab->frame.hand_pan.button = ImGuiMouseButton_Middle;
        }
        other.frame.area.overlays.hover_tip = {{5, 5}, "a link"};
    };
    // A focused window with nothing over it: the active tab keeps its drag,
    // the other tab loses its drag and hover.
    start_drags();
    frames.frame();
    EXPECT_TRUE(active.takes_input);
    EXPECT_TRUE(active.page_tools.area_drag.active);
    EXPECT_FALSE(other.takes_input);
    EXPECT_FALSE(other.page_tools.area_drag.active);
    EXPECT_FALSE(other.frame.hand_pan.button);
    EXPECT_FALSE(other.frame.area.overlays.hover_tip.text);

    // A condition that takes input away even from the active tab; `set` switches it on and off
    // again.
    struct Case {
        const char* name;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"the window lost the focus",
         [&](bool on) { frames.shell.context().viewport().focused = !on; }},
        {"the palette is open", [&](bool on) { app.chrome.palette_open = on; }},
        {"the update window is open", [&](bool on) { app.updates.show = on; }},
    };
    for (const Case& c : cases) {
        start_drags();
        c.set(true);
        frames.frame();
        EXPECT_FALSE(active.takes_input) << c.name;
        EXPECT_FALSE(active.page_tools.area_drag.active) << c.name;
        EXPECT_FALSE(active.frame.hand_pan.button) << c.name;
        EXPECT_FALSE(other.page_tools.area_drag.active) << c.name;
        // Switched off before the next case, so each condition is tested alone, and input must
        // return within one frame.
        c.set(false);
        frames.frame();
        EXPECT_TRUE(active.takes_input) << c.name << ", then ended";
    }
}

}  // namespace
}  // namespace ts::ui
