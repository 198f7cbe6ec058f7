#pragma once
// The Print dialog's record turned into what the print-ready layer and the
// print system take, and the record made ready when the dialog opens.
#include <cstdint>
#include <expected>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "print/sheet_layout.hpp"
#include "ui/print_ui/print_dialog_state.hpp"

namespace ts::ui {

struct Documents;
struct Requests;

// The name of the browser's own print dialog, a pseudo printer.
inline constexpr std::string_view kBrowserPrinter =
    "\x01"
    "browser";

inline constexpr std::string_view kCutAndStackRefusal =
    "Cut and stack needs Two-sided: Off. Print single-sided sheets.";

// The text shown for a printer's name.
std::string printer_display_name(std::string_view name);

// (columns, rows) of the pages-per-sheet grid.
std::pair<std::uint64_t, std::uint64_t> multiple_grid(std::uint64_t pages_per_sheet);

// The settings, or the message to show: translated and filled, except the
// cut-and-stack refusal, which is its English source. The state is only read.
std::expected<print::PrintJobSettings, std::string> print_settings_from_dialog(
    const PrintDialogState& state, std::uint64_t page_count,
    const std::vector<std::string>& page_labels);

PrintJobRequest print_job_request_from_dialog(const PrintDialogState& state,
                                              const std::string& document_name);

// The default printer of the list, else its first, else none; a printer
// whose last job failed is passed over.
std::optional<std::string> chosen_printer(const std::vector<PrinterEntry>& printers,
                                          const std::set<std::string>& failed = {});

// Starts reading the printers on the search thread "tessolan-prlist".
void start_printer_search(PrintDialogState& state);
// Takes the searched list once it has come (or the search ended without
// one): the printer is chosen again unless the user chose one. True while
// the search still runs.
bool poll_printer_search(PrintDialogState& state);

// Readies the record for the active tab (nothing without one) and makes the
// Print dialog the open dialog. `units` is the settings' measuring unit.
void open_print_dialog(PrintDialogState& state, const Documents& documents, Requests& requests,
                       std::uint8_t units);

}  // namespace ts::ui
