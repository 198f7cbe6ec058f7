#pragma once
// The tools panel while the active tab shows its page grid: the header
// "Organize pages" and the page options, whose choice goes to the tab (an
// edit, a page command) or, a command id, back to the caller to run.
#include <optional>
#include <string_view>

#include "ui/canvas/tab_state.hpp"
#include "ui/panels/organize_action.hpp"
#include "ui/panels/tools_panel.hpp"

namespace ts::ui {

struct Documents;
struct ThemePalette;
struct Workspace;

// The header row, 2 points and a separator.
HeaderPresses organize_panel_header(const ThemePalette& palette);

// Nothing without an active tab or its session; returns the command the
// options chose.
std::optional<std::string_view> show_organize_panel(Documents& documents, Workspace& workspace,
                                                    const ThemePalette& palette);

// Carries the action out on the tab: an edit replaces the tab's pending one,
// a page command becomes its queued action; a command id is returned.
std::optional<std::string_view> hand_organize_action_to_tab(DocumentTab& tab,
                                                            OrganizeAction action);

}  // namespace ts::ui
