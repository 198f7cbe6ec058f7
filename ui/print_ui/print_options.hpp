#pragma once
// The Print dialog's options column (printer, copies, paper, pages, page
// sizing, orientation, comments and forms, printing as pictures) and its
// footer. Every control writes straight into the dialog's record.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/print_ui/print_dialog_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

using PrintPageSizes = std::vector<std::pair<double, double>>;

// "8.50 × 11.00 in" and the like, in the dialog's unit.
std::string print_size_text(double width, double height, std::uint8_t unit);

// The resolution shown and stored: rounded to a whole number within u32.
double print_resolution_choice(double resolution);

// "Save as PDF" with no printer chosen (unless a search still runs and the
// user has not chosen), else "Print".
bool footer_saves_pdf(const PrintDialogState& state);
bool footer_enabled(const PrintDialogState& state, bool settings_valid, std::size_t sheets);

void show_printer_rows(PrintDialogState& state, const ThemePalette& palette);
void show_print_options(PrintDialogState& state, const ThemePalette& palette,
                        const PrintPageSizes& page_sizes);

struct PrintFooterAnswer {
    bool print = false;
    bool cancel = false;
};
PrintFooterAnswer print_dialog_footer(const PrintDialogState& state, bool settings_valid,
                                      std::size_t sheets);

}  // namespace ts::ui
