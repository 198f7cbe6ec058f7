#pragma once
// The printers the Print dialog offers, and the printer's own settings
// window.
#include <expected>
#include <string>
#include <vector>

#include "winprint/print_records.hpp"
#include "winprint/print_system.hpp"

namespace ts::winprint {

// Sorted by name byte for byte, each name once, blank names left out; a
// printer whose capabilities cannot be read has duplex Unknown. Never fails:
// an empty list when the printers cannot be listed.
std::vector<PrinterEntry> list_printers(PrintSystem& system);

// The program that shows a printer's settings, and its arguments.
struct PropertiesCommand {
    std::string program;
    std::vector<std::string> arguments;
};

// Refuses an empty name, one with a double quote or one that would read as
// an option ("not a printer name").
std::expected<PropertiesCommand, std::string> printer_properties_command(
    const std::string& printer);

// Starts the printer settings program for the printer without waiting for it.
std::expected<void, std::string> open_printer_properties(const std::string& printer);

}  // namespace ts::winprint
