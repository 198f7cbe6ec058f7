/*
 * Answers print calls without reaching a printer: the list is empty, and the preferences and job
 * calls fail with the same error and message. The job call returns at once and leaves its progress
 * callback uncalled.
 */
#include "ui/standins/printing.hpp"

namespace ts::ui {

namespace {

constexpr const char* kNoPrintService = "no printer service is available in this build";

}  // namespace

std::vector<PrinterEntry> list_printers() { return {}; }

std::expected<void, print::PrintError> show_printer_preferences(const std::string&) {
    return std::unexpected(print::PrintError{print::Printer{kNoPrintService}});
}

std::expected<std::string, print::PrintError> submit_print_job(const cos::Bytes&,
                                                               const PrintJobRequest&,
                                                               const PrintProgress&) {
    return std::unexpected(print::PrintError{print::Printer{kNoPrintService}});
}

}  // namespace ts::ui
