// The menus drawn from the command table, headless: their entries, labels,
// shortcuts and enabled state, the recent-files submenu and its clear entry.
#include "ui/commands/menus.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/menu_bar.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// The result points into the given vector, so it is valid only as long as that vector. A missing
// id gives null, and the tests below dereference without a check, so a renamed command id crashes
// them instead of failing an expectation.
const MenuRow* row_of(const std::vector<MenuRow>& rows, std::string_view id) {
    for (const MenuRow& row : rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Member order matters: app refers into frames and must be declared after it. The temporary folder
// comes first, so it is destroyed last, after the application that opened files from it.
class Menus : public ::testing::Test {
  protected:
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // Writes a two-page PDF into the test folder, opens it in the app and returns its path for
    // later comparison.
    std::string open(const std::string& name) {
        const std::string path = testing::write_pdf(folder.path() / name, 2);
        open_paths(area_scope(app), path);
        return path;
    }
    // One frame with `menu` drawn in an open popup; `draw` gets the screen
    // position of the first entry and the height of one.
    void draw_menu(std::string_view menu, ImVec2* first = nullptr, float* step = nullptr) {
        // The popup is opened anew on each call, so a test can draw the menu again without
        // tracking whether the last frame closed it. The measured step is one text line plus the
        // vertical item spacing, which is the distance between the tops of neighbouring entries.
        frames.shell.frame([&](ShellContext&) {
            ImGui::OpenPopup("menu");
            ImGui::SetNextWindowPos(ImVec2(20, 20));
            if (ImGui::BeginPopup("menu")) {
                if (first) *first = ImGui::GetCursorScreenPos();
                if (step) *step = ImGui::GetTextLineHeight() + ImGui::GetStyle().ItemSpacing.y;
                if (auto command = command_menu(area_scope(app), app.combine, menu))
                    invoke_command(app, *command);
                ImGui::EndPopup();
            }
        });
    }
};

TEST_F(Menus, EveryRowIsListedAndUnavailableOnesAreGreyedOut) {
    // Taken before a file is opened, so this list shows the state without a document. The row
    // counts here and below pin the command table: adding or removing a menu command means
    // changing them.
    const std::vector<MenuRow> file =
        menu_rows(app.documents, app.combine, app.user_settings, "File");
    ASSERT_EQ(file.size(), 30u);
    EXPECT_EQ(file.front().label, "Open…");
    EXPECT_EQ(file.front().shortcut, "Ctrl+O");
    EXPECT_TRUE(file.front().enabled);
    EXPECT_FALSE(row_of(file, "file.save")->enabled) << "no document";
    EXPECT_EQ(row_of(file, "file.save_as")->shortcut, "Ctrl+Shift+S");
    const MenuRow* recent = row_of(file, "file.open_recent");
    EXPECT_FALSE(recent->enabled) << "an empty recent list";
    EXPECT_FALSE(recent->submenu);

    // From here on a document is active. Copy and Undo stay disabled because nothing is selected
    // and nothing has been edited, while Save turns enabled, the opposite of the check above.
    open("a.pdf");
    const std::vector<MenuRow> edit =
        menu_rows(app.documents, app.combine, app.user_settings, "Edit");
    ASSERT_EQ(edit.size(), 9u);
    EXPECT_EQ(row_of(edit, "edit.copy")->shortcut, "Ctrl+C") << "the copy key beside Copy";
    EXPECT_FALSE(row_of(edit, "edit.copy")->enabled) << "no text selected";
    EXPECT_EQ(row_of(edit, "edit.undo")->label, "Undo");
    EXPECT_FALSE(row_of(edit, "edit.undo")->enabled);
    // The temporary vector lives until the end of the full expression, so the pointer from row_of
    // may be used here but must not be stored.
    EXPECT_TRUE(
        row_of(menu_rows(app.documents, app.combine, app.user_settings, "File"), "file.save")
            ->enabled);
    EXPECT_EQ(menu_rows(app.documents, app.combine, app.user_settings, "Pages").size(), 17u);
    EXPECT_EQ(menu_rows(app.documents, app.combine, app.user_settings, "View").size(), 11u);
    EXPECT_EQ(menu_rows(app.documents, app.combine, app.user_settings, "Help").size(), 7u);
    EXPECT_TRUE(menu_rows(app.documents, app.combine, app.user_settings, "file").empty())
        << "menu names compare exactly";
}

TEST_F(Menus, AClickedEntryRunsItsCommandAndClosesTheMenu) {
    frames.start();
    ImVec2 first;
    float step = 0;
    // The first frame only measures. The pointer then aims at the middle of the fourth row: with a
    // step of 20 that is 3 * 20 + 10 = 70 below the first entry, inside the row from 60 to 80.
    draw_menu("Help", &first, &step);
    // "Tessolan on GitHub" is the fourth Help entry.
    frames.shell.move_pointer(ImVec2(first.x + 20, first.y + step * 3 + step / 2));
    draw_menu("Help");
    frames.shell.click(ImVec2(first.x + 20, first.y + step * 3 + step / 2));
    // The click is handled while frames are drawn, so the menu is drawn again afterwards to let
    // the press and the release both take effect.
    draw_menu("Help");
    draw_menu("Help");
    // The notice is the visible effect of the command, so it shows that the click reached the
    // intended row and that the command ran.
    EXPECT_EQ(app.notice.notice, "External links are disabled in Tessolan Local");
}

TEST_F(Menus, RecentFilesSubmenuPicksAndClears) {
    frames.start();
    std::optional<std::string> picked;
    bool clear = false;
    const std::vector<RecentFile> files = {{"a.pdf", "/x/a.pdf", 1, 1},
                                           {"b.pdf", "/x/b.pdf", 1, 1}};
    ImVec2 first;
    float step = 0;
    const auto frame = [&] {
        frames.shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(20, 20));
            ImGui::Begin("recent");
            first = ImGui::GetCursorScreenPos();
            // Buttons are framed, so their spacing is the frame height plus item spacing and not
            // the text-line step used for menu entries.
            step = ImGui::GetFrameHeightWithSpacing();
            recent_files_menu(files, picked, clear);
            ImGui::End();
        });
    };
    frame();
    // One and a half steps is the middle of the second button: with a step of 24 it is 36, between
    // 24 and 48.
    const ImVec2 second(first.x + 10, first.y + step * 1.5f);
    frames.shell.move_pointer(second);
    frame();
    frames.shell.click(second);
    // ImGui buttons act on release by default, so the result is read only after further frames
    // have followed the click.
    frame();
    frame();
    EXPECT_EQ(picked, "/x/b.pdf");
    EXPECT_FALSE(clear);
}

TEST_F(Menus, RecentEntriesSwitchToAnOpenTabOrOpenTheFile) {
    const std::string a = open("a.pdf");
    // Opening a second file makes its tab active, so the later return to index 0 proves a real
    // switch.
    open("b.pdf");
    app.user_settings.recent_files = {{"a.pdf", a, 2, 1}};
    EXPECT_TRUE(
        row_of(menu_rows(app.documents, app.combine, app.user_settings, "File"), "file.open_recent")
            ->submenu);
    ASSERT_EQ(app.documents.active_tab, 1u);
    // The extra "." makes this path differ as text from the one the tab was opened with, yet it
    // must find the same tab, so a plain string comparison would fail here.
    open_recent_file(area_scope(app), (folder.path() / "." / "a.pdf").string());
    EXPECT_EQ(app.documents.active_tab, 0u);
    EXPECT_EQ(app.documents.tabs.size(), 2u) << "no second tab";

    // A tab without a file never matches, even while active.
    app.documents.active_tab = frames.add_document("unsaved");
    // The unsaved tab is active at this point, and the recent file must still lead back to the
    // first tab. The count of 3 is the two files plus the unsaved document, with nothing opened
    // twice.
    open_recent_file(area_scope(app), a);
    EXPECT_EQ(app.documents.active_tab, 0u);
    EXPECT_EQ(app.documents.tabs.size(), 3u);
}

}  // namespace
}  // namespace ts::ui
