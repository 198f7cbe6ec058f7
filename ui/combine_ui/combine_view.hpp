#pragma once
// The Combine view: heading with the Combine button, tip, toolbar, the list
// area (empty state, file table or page grid), the summary line, and the
// two prompts; after drawing it carries out what the frame asked for.
#include <optional>
#include <string>
#include <vector>

#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

void show_combine_panel(CombineScope scope);

// Why Combine can't run now (none when it can), from the list and the
// entries' page selections.
std::optional<std::string> combine_blocker(const std::vector<CombineEntry>& files,
                                           const std::vector<PageSelection>& page_selections);
// Which entries hold a file that was added more than once.
std::vector<bool> duplicate_entries(const std::vector<CombineEntry>& files);

void show_combine_layout(CombineFrame& frame, float height);
void show_combine_empty_state(CombineScope& scope, bool files_hovered, const ThemePalette& palette);
void empty_state_buttons(CombineScope& scope, float row_width);

}  // namespace ts::ui
