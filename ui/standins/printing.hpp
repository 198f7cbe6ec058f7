#pragma once
// Stand-ins for the print system until printers are reached: the printer
// list is empty, the printer's preferences and print jobs are refused. The
// records are the ones the print system will take and give.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cos/object.hpp"
#include "print/print_error.hpp"

namespace ts::ui {

enum class DuplexSupport : std::uint8_t { No = 0, Yes = 1, Unknown = 2 };

struct PrinterEntry {
    std::string name;
    bool is_default = false;
    DuplexSupport duplex = DuplexSupport::Unknown;
    friend bool operator==(const PrinterEntry&, const PrinterEntry&) = default;
};

// The choices one print job carries to the printer.
struct PrintJobRequest {
    std::string document_name;
    std::vector<std::pair<std::string, std::string>> options;
    std::optional<std::string> printer;  // none: the system's default printer
    std::uint32_t copies = 1;
    bool collate = true;
    bool fit_to_printer_paper = false;
    bool monochrome = false;
    std::uint8_t duplex = 0;  // 0 one-sided, 1 long edge, 2 short edge
    friend bool operator==(const PrintJobRequest&, const PrintJobRequest&) = default;
};

// (sheets sent, total sheets), called on the job's own thread.
using PrintProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The installed printers; never fails (empty when none can be listed).
std::vector<PrinterEntry> list_printers();

// Opens the printer driver's own preferences.
std::expected<void, print::PrintError> show_printer_preferences(const std::string& printer);

// Blocks until the job is handed to the printer; the success text may be
// empty.
std::expected<std::string, print::PrintError> submit_print_job(const cos::Bytes& pdf,
                                                               const PrintJobRequest& request,
                                                               const PrintProgress& progress);

}  // namespace ts::ui
