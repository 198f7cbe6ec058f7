#pragma once
// The papers of the chosen printer: the Print dialog offers only those, so
// that a job never leaves the dialog for a paper the printer lacks.
#include <cstddef>
#include <optional>
#include <string>

#include "ui/print_ui/print_dialog_state.hpp"

namespace ts::ui {

// Whether the chosen printer has the dialog's paper of that index: always
// for "Save as PDF" and for a printer whose papers could not be read.
bool printer_offers_paper(const PrintDialogState& state, std::size_t paper);

// The chosen paper gives way to the first one the printer has, when it has
// any; otherwise, and for the label paper, it stays, and `missing_paper`
// says why it cannot print.
void keep_offered_paper(PrintDialogState& state);

// The text for a chosen paper the printer lacks ("{printer} has no ...
// paper; ..."), none when it has it.
std::optional<std::string> missing_paper(const PrintDialogState& state);

}  // namespace ts::ui
