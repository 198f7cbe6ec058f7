/*
 * Checks the rows as data, without drawing the dialog: the complete list for the program's own
 * command table, the filtering and label trimming on a small made-up table, and the text that
 * changes on macOS. The tests share a fixture whose fake shell supplies the toolkit context.
 */
#include "ui/dialogs/shortcuts_dialog.hpp"

#include <gtest/gtest.h>

#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

class Shortcuts : public ::testing::Test {
  protected:
    ImGuiContext* context() { return shell.context().imgui(); }
    FakeShell shell;
};

// Pins the full list in the order shortcuts_body joins it, 23 command rows and then 15 fixed ones.
// Adding, moving or relabelling a command that has a shortcut means updating this list.
TEST_F(Shortcuts, TheProgramsTableGivesTheListedRowsThenTheFixedOnes) {
    std::vector<ShortcutRow> rows = shortcut_rows(command_table(), context());
    for (ShortcutRow& row : fixed_shortcut_rows(context())) rows.push_back(std::move(row));
    const std::vector<ShortcutRow> expected = {
        {"Ctrl+O", "Open"},
        {"Ctrl+S", "Save"},
        {"Ctrl+Shift+S", "Save as"},
        {"Ctrl+W", "Close file"},
        {"Ctrl+Shift+W", "Close all"},
        {"Ctrl+P", "Print"},
        {"Ctrl+D", "Document properties"},
        {"Ctrl+Z", "Undo"},
        {"Ctrl+Shift+Z", "Redo"},
        {"Ctrl+F", "Find"},
        {"Ctrl+Shift+F", "Advanced search"},
        {"Ctrl+K", "Find tools and commands"},
        {"Ctrl+3", "Fit visible"},
        {"Ctrl+L", "Full screen mode"},
        {"Ctrl+H", "Read mode"},
        {"Ctrl+Tab", "Next tab"},
        {"Ctrl+Shift+Tab", "Previous tab"},
        {"Ctrl+[", "Previous view"},
        {"Ctrl+]", "Next view"},
        {"Ctrl+Shift+N", "Go to page"},
        {"Ctrl+,", "Preferences"},
        {"Ctrl+J", "JavaScript console"},
        {"Ctrl+B", "New bookmark"},
        {"Ctrl+G / Ctrl+Shift+G", "Next / previous match"},
        {"Ctrl+C", "Copy selected text"},
        {"Double-click", "Select a word"},
        {"Esc", "Clear selection / close find"},
        {"Ctrl+1", "Actual size"},
        {"Ctrl+0", "Zoom to page level"},
        {"Ctrl+2", "Fit to width"},
        {"Ctrl++ / Ctrl+−", "Zoom in / out (also pinch or Ctrl-scroll)"},
        {"Ctrl+Shift++ / Ctrl+Shift+−", "Rotate view"},
        {"Home / End", "First / last page"},
        {"← / →, Ctrl+← / Ctrl+→", "Previous / next page"},
        {"V", "Select (V)"},
        {"H / Space (hold)", "Hand (H)"},
        {"Delete", "Delete selected pages (Organize)"},
        {"Ctrl+A", "Select all pages (Organize)"},
    };
    // Fatal on a mismatch, because the loop below indexes rows by the positions of the expected
    // list. Comparing row by row names the index that differs.
    ASSERT_EQ(rows.size(), 38u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

TEST_F(Shortcuts, RowsFollowTheTableAndDropEveryTrailingEllipsis) {
    // Each entry covers one case: a single ellipsis, two in a row, no shortcut at all, and an
    // ellipsis inside the word. The third must vanish and the fourth must keep its label whole,
    // which leaves three rows from four entries.
    const CommandEntry table[] = {
        {std::nullopt, "a.one", "Open…", "", Shortcut{"O", true}},
        {std::nullopt, "a.two", "Export……", "", Shortcut{"E", true, true}},
        {std::nullopt, "a.three", "No key…", "", std::nullopt},
        {std::nullopt, "a.four", "Mid…dle", "", Shortcut{"M", false, false, true}},
    };
    const std::vector<ShortcutRow> rows = shortcut_rows(table, context());
    const std::vector<ShortcutRow> expected = {
        {"Ctrl+O", "Open"}, {"Ctrl+Shift+E", "Export"}, {"Ctrl+M", "Mid…dle"}};
    EXPECT_EQ(rows, expected) << "no row without a shortcut, table order kept";
}

TEST_F(Shortcuts, PairsAndTheZoomKeyOnMacos) {
    EXPECT_EQ(shortcut_pair_text("Ctrl+G", "Ctrl+Shift+G"), "Ctrl+G / Ctrl+Shift+G");
    // GetIO works on the current context, so the fixture's context has to be made current before
    // the macOS flag is set on it.
    ImGui::SetCurrentContext(context());
    ImGui::GetIO().ConfigMacOSXBehaviors = true;
    const std::vector<ShortcutRow> fixed = fixed_shortcut_rows(context());
    ASSERT_EQ(fixed.size(), kFixedShortcutRows);
    // Index 7 is the zoom row, the one row whose description names a modifier key.
    EXPECT_EQ(fixed[7].description, "Zoom in / out (also pinch or ⌘-scroll)");
}

}  // namespace
}  // namespace ts::ui
