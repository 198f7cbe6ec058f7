#pragma once
// What the print library asks of a printing system: its printers, a
// printer's papers and sides, the choices it would really print with, and
// the hand-off of one PDF file. The CUPS back end is the real one; tests put
// a fake in its place.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ts::winprint {

struct PrintDestination {
    std::string name;  // "name" or "name/instance"
    bool is_default = false;
};

// One paper the printer offers; sizes in microns.
struct MediaOption {
    std::string keyword;  // the name the ticket sends (a PWG name for CUPS)
    std::optional<std::string> display_name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool is_keyword = false;  // a standard paper name, not a driver's own
    friend bool operator==(const MediaOption&, const MediaOption&) = default;
};

struct PrinterCapabilities {
    std::vector<MediaOption> media;
    std::vector<std::string> sides;  // e.g. "one-sided", "two-sided-long-edge"
};

// The choices sent with a job, by the printing system's own names.
struct PrintTicket {
    std::uint32_t copies = 1;
    bool collate = true;
    std::optional<std::string> sides;  // none: the printer's default
    std::string color_mode = "color";
    std::string scaling = "none";
    std::optional<std::string> media;
    friend bool operator==(const PrintTicket&, const PrintTicket&) = default;
};

class PrintSystem {
  public:
    virtual ~PrintSystem() = default;
    virtual std::expected<std::vector<PrintDestination>, std::string> destinations() = 0;
    virtual std::expected<PrinterCapabilities, std::string> capabilities(
        const std::string& printer) = 0;
    // The ticket with the printer's own resolution of conflicting choices
    // applied (unchanged when nothing conflicts).
    virtual std::expected<PrintTicket, std::string> resolve(const std::string& printer,
                                                            const PrintTicket& ticket) = 0;
    // Hands the file to the printer; returns once the system has accepted it.
    virtual std::expected<void, std::string> print(const std::string& printer,
                                                   const PrintTicket& ticket,
                                                   const std::string& job_name,
                                                   const std::filesystem::path& file) = 0;
};

}  // namespace ts::winprint
