#pragma once
// The Summarize Options dialog: the one layout and the order of the
// comments in the summary document, which its Create starts before the
// dialog closes.
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/dialogs/tool_states.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct CommentSummaryRuns;

// The dialog's records: the tool dialogs' states, which keep the sort and
// its Create of the frame, and the summaries that Create starts.
struct SummarizeRecords {
    ToolDialogStates& states;
    CommentSummaryRuns& runs;
};

// "Page", "Author", "Date" or "Type" for 0 to 3.
std::string_view summary_sort_name(std::uint8_t sort);

// The label "Sort comments by:" and the combo "summary-sort".
void summary_sort_row(std::uint8_t& sort);

void summarize_body(std::uint8_t& sort, bool& confirmed, DialogFrame& frame,
                    const ThemePalette& palette);

std::span<const DialogEntry<SummarizeRecords>> summarize_dialogs();

}  // namespace ts::ui
