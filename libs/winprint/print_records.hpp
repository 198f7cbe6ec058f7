#pragma once
// The records one print job carries between the Print dialog and the print
// library: the printers offered, the job's choices and its progress.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "winprint/print_system.hpp"

namespace ts::winprint {

enum class DuplexSupport : std::uint8_t { No = 0, Yes = 1, Unknown = 2 };

struct PrinterEntry {
    std::string name;
    bool is_default = false;
    DuplexSupport duplex = DuplexSupport::Unknown;
    std::vector<MediaOption> media;  // its papers; empty when they could not be read
    friend bool operator==(const PrinterEntry&, const PrinterEntry&) = default;
};

// The choices one print job carries to the printer.
struct PrintJobRequest {
    std::string document_name;
    // The dialog's printer option choices; carried along, read by nobody here.
    std::vector<std::pair<std::string, std::string>> options;
    std::optional<std::string> printer;  // none: the system's default printer
    std::uint32_t copies = 1;
    bool collate = true;
    bool fit_to_printer_paper = false;
    bool monochrome = false;
    std::uint8_t duplex = 0;  // 0 one-sided, 1 long edge, 2 short edge, 3 printer's default
    friend bool operator==(const PrintJobRequest&, const PrintJobRequest&) = default;
};

// (sheets sent, total sheets), called on the thread that runs the job.
using PrintProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

}  // namespace ts::winprint
