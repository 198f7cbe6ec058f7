/*
 * Each function makes one call into the print library, and a call that can fail has its error text
 * wrapped as a Printer error, so callers deal with PrintError alone.
 */
#include "print/print_handoff.hpp"

#include "winprint/cups_print_system.hpp"
#include "winprint/print_job.hpp"
#include "winprint/printer_list.hpp"

namespace ts::print {

std::expected<std::string, PrintError> submit_print_job(const cos::Bytes& pdf,
                                                        const winprint::PrintJobRequest& request,
                                                        const winprint::PrintProgress& progress) {
    winprint::CupsPrintSystem system;
    auto sent = winprint::run_print_job(system, pdf, request, progress);
    if (!sent) return std::unexpected(PrintError{Printer{sent.error()}});
    // The summary sits in a local result that ends here, so its string is moved out instead of
    // copied.
    return std::move(*sent);
}

std::expected<void, PrintError> show_printer_preferences(const std::string& printer) {
    auto opened = winprint::open_printer_properties(printer);
    if (!opened) return std::unexpected(PrintError{Printer{opened.error()}});
    return {};
}

std::vector<winprint::PrinterEntry> system_printers() {
    winprint::CupsPrintSystem system;
    return winprint::list_printers(system);
}

}  // namespace ts::print
