#pragma once
// Hands the print-ready PDF to the print library and opens a printer's own
// settings, turning the library's English texts into PrintError.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "print/print_error.hpp"
#include "winprint/print_records.hpp"

namespace ts::print {

// Blocks for the whole job: run it on the job's own thread, never the
// interface's. The success text is the library's summary.
std::expected<std::string, PrintError> submit_print_job(const cos::Bytes& pdf,
                                                        const winprint::PrintJobRequest& request,
                                                        const winprint::PrintProgress& progress);

std::expected<void, PrintError> show_printer_preferences(const std::string& printer);

// The system's printers; may wait on the print server, so not on the
// interface thread.
std::vector<winprint::PrinterEntry> system_printers();

}  // namespace ts::print
