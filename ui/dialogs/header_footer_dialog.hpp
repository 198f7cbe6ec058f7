#pragma once
// The header and footer dialog's body: the style and margins row, the six
// text boxes, the insert row, the page range and the buttons; OK builds
// the header-and-footer edit.
#include <cstdint>

#include "engine/document_edit.hpp"
#include "ui/commands/tool_states.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The edit for the chosen pages of a document of `page_count` pages.
engine::edits::AddHeaderFooter header_footer_edit(const MarksDialogState& marks,
                                                  std::uint64_t page_count);

// Draws the body; OK sets `marks_confirmed`, and the dialog's outcome
// applies `header_footer_edit`.
void header_footer_body(MarksDialogState& marks, std::uint8_t units, std::uint64_t page_count,
                        DialogOutcome& outcome, const ThemePalette& palette);

}  // namespace ts::ui
