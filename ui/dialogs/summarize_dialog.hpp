#pragma once
// The Summarize Options dialog: the one layout and the order of the
// comments in the summary document that the outcome step builds.
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/dialogs/tool_states.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// "Page", "Author", "Date" or "Type" for 0 to 3.
std::string_view summary_sort_name(std::uint8_t sort);

// The label "Sort comments by:" and the combo "summary-sort".
void summary_sort_row(std::uint8_t& sort);

void summarize_body(std::uint8_t& sort, bool& confirmed, DialogFrame& frame,
                    const ThemePalette& palette);

// The dialog over the tool dialogs' states, which keep the sort and its
// Create of the frame.
std::span<const DialogEntry<ToolDialogStates>> summarize_dialogs();

}  // namespace ts::ui
