#pragma once
// The tools panel while the active tab shows its page grid: the header
// "Organize pages" and the page options, whose choice goes to the tab (an
// edit, a page command) or to the command system.
#include "ui/app/tools_panel.hpp"
#include "ui/panels/organize_action.hpp"

namespace ts::ui {

struct App;
struct ThemePalette;

// The header row, 2 points and a separator.
HeaderPresses organize_panel_header(const ThemePalette& palette);

void show_organize_panel(App& app, const ThemePalette& palette);

// Carries the action out: an edit replaces the tab's pending one, a page
// command becomes its queued action, a command id is explained.
void hand_on_organize_action(App& app, DocumentTab& tab, OrganizeAction action);

}  // namespace ts::ui
