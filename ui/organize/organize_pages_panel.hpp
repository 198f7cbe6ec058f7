#pragma once
// The body of the Organize Pages panel for the active tab: "Pages
// selected" (a range field and page subsets over the tab's selection) and
// "Page options" (the page actions and the rows that open the page tools).
// Selection changes go straight to the tab; everything else goes into the
// slot for the host to carry out after drawing.
#include <cstdint>
#include <string_view>

#include "ui/canvas/tab_state.hpp"
#include "ui/panels/organize_action.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

void organize_pages_panel(DocumentTab& tab, bool can_organize, OrganizeAction& slot,
                          const ThemePalette& palette);

// One row of the page options: a tool-pane button that, unless planned,
// writes its command id into the slot when clicked.
void organize_option_row(const ThemePalette& palette, std::string_view icon, std::string_view label,
                         std::string_view command, OrganizeAction& slot);

}  // namespace ts::ui
