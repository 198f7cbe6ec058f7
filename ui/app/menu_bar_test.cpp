// The main menu and the View menu in headless frames: the popup's minimum
// width, the lists' height cap, the View menu's entries and what they do,
// and the enabled state of the command rows without a document.
#include "ui/app/menu_bar.hpp"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "ui/app/dispatcher.hpp"
#include "ui/chrome/view_menu.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/commands/menus.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/scoped_pseudo_language.hpp"
#include "ui/testing/text_layout_faults.hpp"
#include "ui/testing/untranslated_texts.hpp"

namespace ts::ui {
namespace {

// What the menus show that comes out of no lookup: the document's name.
constexpr std::string_view kMenuTextsNotLookedUp[] = {"a.pdf"};

// Each test drives the menu through frame(): it sets open_menu or activate first and reads host,
// submenu and host_open afterwards. Those three describe the latest frame alone, so a test reads
// them before drawing another. Most checks need several frames, because ImGui sizes a popup and
// its scroll range from the content it measured the frame before.
class MenuBar : public ::testing::Test {
  protected:
    AppFrames frames;
    App& app = frames.app;
    // Opened before the host draws, then left to the toolkit.
    std::optional<std::string> open_menu;
    std::optional<std::string> activate;  // a simulated click in the open menu
    ImGuiWindow* host = nullptr;
    ImGuiWindow* submenu = nullptr;
    bool host_open = false;

    // Draws one frame with a host popup standing in the place of the mode bar's Menu popup.
    // `open_host` is needed only on the frame that opens it, since ImGui keeps a popup open by
    // itself. With `only_view_menu` the View menu's entries lie directly in the host, so a label's
    // id can be worked out there without a submenu in between.
    void frame(bool open_host = false, bool only_view_menu = false) {
        frames.shell.frame([&](ShellContext&) {
            if (open_host) ImGui::OpenPopup("host");
            ImGui::SetNextWindowPos(ImVec2(20, 20));
            host = nullptr;
            submenu = nullptr;
            if (ImGui::BeginPopup("host")) {
                host = ImGui::GetCurrentWindow();
                // The id is hashed from the label in the current window's ID stack, so this has to
                // run inside the host popup and before the menus are drawn. Requested once and
                // then reset, so a menu that closes stays closed.
                if (open_menu) ImGui::OpenPopupEx(ImGui::GetID(open_menu->c_str()));
                open_menu.reset();
                if (only_view_menu) {
                    const AreaScope scope = area_scope(app);
                    std::optional<std::string> chosen;
                    view_menu(app.documents, app.workspace, app.gui_context.get(), Color32{},
                              view_menu_calls(scope, app.combine, chosen));
                    if (chosen) invoke_command(app, *chosen);
                    // ActivateItem takes effect on the next frame, so the entry reacts one frame
                    // after this call. The id must be taken while the host is still the current
                    // window.
                    if (activate) ImGui::ActivateItem(ImGui::GetID(activate->c_str()));
                    activate.reset();
                } else {
                    if (auto command = menu_bar(area_scope(app), app.combine, Color32{}))
                        invoke_command(app, *command);
                }
                ImGui::EndPopup();
            }
            // Asked after EndPopup, in the window where OpenPopup ran, so that the id matches. An
            // entry that closed the popup during this frame already shows as closed here.
            host_open = ImGui::IsPopupOpen("host");
            const ImGuiContext& g = *ImGui::GetCurrentContext();
            // Entry 0 of the stack is the host and entry 1 the menu opened from it; with no menu
            // open, submenu stays null.
            if (g.OpenPopupStack.Size > 1) submenu = g.OpenPopupStack[1].Window;
        });
    }
    // Swaps the tab made for the document with one of `pages` pages that keeps its document id, so
    // a test gets a page count without building a PDF of that length. The new tab becomes the
    // active one.
    std::size_t add_tab(std::size_t pages) {
        const std::size_t index = frames.add_document("a.pdf");
        app.documents.tabs[index] =
            new_tab(app.documents.tabs[index].document_id,
                    std::vector<PageInfo>(pages, PageInfo{0, 0, 200, 100, 200, 100, 0, {}}), {});
        app.documents.active_tab = index;
        return index;
    }
    // Clicks an entry of the View menu drawn alone in the host popup.
    void choose_in_view_menu(const char* label) {
        // Three frames: the first opens the host, the second draws the entries and queues the
        // activation, the third carries it out and runs any command chosen. The host is opened
        // anew on each call, so it doesn't matter whether the entry before closed it.
        frame(true, true);
        activate = label;
        frame(false, true);
        frame(false, true);
    }
};

// The second frame gives the popup its measured size; on the first it has only just been opened.
TEST_F(MenuBar, ThePopupIsAtLeast230Wide) {
    frame(true);
    frame();
    ASSERT_NE(host, nullptr);
    EXPECT_GE(host->Size.x, 230.0f);
}

// The window is 500 points high, so the list may take 500 - 24 = 476. The viewport record and
// ImGui's display size are set alike. Of the two frames after opening, the second has the content
// height from the first, without which ScrollMax would still be zero.
TEST_F(MenuBar, ListsScrollBeyondTheWindowLessTwentyFourPoints) {
    frames.shell.context().viewport().inner_rect = ViewportRect{ImVec2(0, 0), ImVec2(1440, 500)};
    ImGui::GetIO().DisplaySize = ImVec2(1440, 500);
    add_tab(3);
    frame(true);
    open_menu = "View";
    frame();
    frame();
    ASSERT_NE(submenu, nullptr) << "the View list is open";
    EXPECT_FLOAT_EQ(submenu->ContentRegionRect.GetHeight(), 476.0f);
    EXPECT_GT(submenu->ScrollMax.y, 0.0f) << "the list scrolls";
}

// Compares for equality, so a row that needs a document must be disabled and a row that needs
// nothing must be enabled. "file.open_recent" is the exception: it requires no document, yet is
// enabled only when there are recent files.
TEST_F(MenuBar, WithoutATabOnlyAlwaysAvailableRowsAreEnabled) {
    for (const std::string_view menu : {"File", "Edit", "Pages", "View", "Help"}) {
        for (const MenuRow& row : menu_rows(app.documents, app.combine, app.user_settings, menu)) {
            const CommandEntry* entry = find_command(row.id);
            ASSERT_NE(entry, nullptr);
            const bool always =
                entry->requirement == Requirement::Always &&
                (row.id != "file.open_recent" || !app.user_settings.recent_files.empty());
            EXPECT_EQ(row.enabled, always) << row.id;
        }
    }
}

// In the pseudo-language, each of the main menu's lists: no row's text is
// cut or runs over another's, and every one came through the lookups (the
// document's name, and the shortcuts' key names, aside).
TEST_F(MenuBar, EveryRowOfEveryListFitsAndCameThroughTheLookups) {
    const testing::ScopedPseudoLanguage language(true);
    add_tab(3);
    for (const std::string_view menu : {"File", "Edit", "Pages", "View", "Help"}) {
        frame(true);
        frame();
        // The popup's id comes from the label as drawn, so the translated name is needed; the
        // English one would open nothing under the pseudo-language.
        open_menu = std::string(tr(menu));
        frame();
        frame();
        const testing::FrameLayout layout =
            testing::recorded_layout(frames.shell.context().imgui(), [&] { frame(); });
        ASSERT_NE(submenu, nullptr) << menu;
        // Counts only texts drawn in the submenu's own window. Without this check an empty list
        // would pass the fault checks below.
        std::size_t rows = 0;
        for (const testing::DrawnText& t : layout.texts) rows += t.window == submenu->ID;
        EXPECT_GT(rows, 2u) << menu;
        for (const testing::TextLayoutFault& f :
             testing::text_layout_faults(layout.texts, layout.tree))
            ADD_FAILURE() << menu << " " << f.window << ": \"" << f.text << "\" " << f.what;
        for (const std::string& text : testing::untranslated_texts(layout, kMenuTextsNotLookedUp))
            ADD_FAILURE() << menu << ": \"" << text << "\" came through no lookup";
    }
}

// Builds the rows straight from the records, without drawing a frame.
TEST_F(MenuBar, UndoNamesTheNewestStep) {
    add_tab(2);
    engine::Session& session = app.documents.engine.sessions.back();
    session.document = cos::Document{};
    engine::HistoryStep step;
    step.label.text = "Fill in Name";
    session.undo.push_back(step);
    const std::vector<MenuRow> edit =
        menu_rows(app.documents, app.combine, app.user_settings, "Edit");
    ASSERT_FALSE(edit.empty());
    EXPECT_EQ(edit.front().id, "edit.undo");
    EXPECT_EQ(edit.front().label, "Undo Fill in Name");
    EXPECT_TRUE(edit.front().enabled);
}

TEST_F(MenuBar, TheViewMenuActsOnTheActiveTab) {
    const std::size_t index = add_tab(10);
    ViewState& view = app.documents.tabs[index].view;
    view.current_page = 4;
    choose_in_view_menu("Fit to height");
    EXPECT_EQ(view.zoom_mode, ZoomMode::FitHeight);
    EXPECT_EQ(view.scroll_request, (ScrollRequest{4, 0.0f}));
    EXPECT_TRUE(host_open) << "an ordinary entry leaves the menu open";

    // The rotation wraps within a full turn: 0 - 90 becomes 270, and 270 + 90 comes back to 0.
    view.view_rotation = 0;
    choose_in_view_menu("Rotate view counterclockwise");
    EXPECT_EQ(view.view_rotation, 270);
    choose_in_view_menu("Rotate view clockwise");
    EXPECT_EQ(view.view_rotation, 0);

    // The history names page index 57, but the tab has ten pages, so the view lands on the last
    // index, 9. The page left behind, 4, goes to the forward history.
    view.back_history = {57};
    choose_in_view_menu("Previous view");
    EXPECT_EQ(view.current_page, 9u);
    EXPECT_EQ(view.forward_history, (std::vector<std::uint64_t>{4}));

    choose_in_view_menu("Two-page view");
    EXPECT_TRUE(view.two_up) << "ran view.layout.two_up";
    EXPECT_FALSE(host_open) << "the page display items close the menu";
}

// Unlike "Fit to height", this entry closes the menu it stands in, and the frame must still run
// through to EndPopup.
TEST_F(MenuBar, FitVisibleClosesTheMenuAndEndsItsBody) {
    add_tab(3);
    EXPECT_EQ(fit_visible_hint(), "Ctrl+3");
    choose_in_view_menu("Fit visible");
    EXPECT_FALSE(host_open);
}

}  // namespace
}  // namespace ts::ui
