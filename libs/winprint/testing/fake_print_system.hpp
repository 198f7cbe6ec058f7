/*
 * Stands in for a printer in tests, which steer it by setting its public fields before the job
 * runs and read jobs afterwards. Left alone, each step succeeds for a printer that has
 * capabilities; a field such as print_error or alter makes one step fail or change its answer. The
 * object can be copied, so a test can derive variants from one prepared system.
 */
#pragma once
// A printing system held in memory: printers, their papers and sides, a
// resolution step that may alter the ticket, and a record of each job with
// the bytes of its file as they were when it was handed over.
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <stdexcept>

#include "winprint/print_system.hpp"

namespace ts::winprint::testing {

struct FakeJob {
    std::string printer;
    PrintTicket ticket;
    std::string job_name;
    std::filesystem::path file;
    // Kept because the job may delete its file once print returns; the path above then serves only
    // for its name.
    std::string bytes;
};

// Without two_sided only "one-sided" is offered, which a printer list reads as duplex No.
inline PrinterCapabilities letter_and_a4(bool two_sided = true) {
    PrinterCapabilities capabilities;
    capabilities.media = {{"na_letter_8.5x11in", "US Letter", 215900, 279400, true},
                          {"iso_a4_210x297mm", "A4", 210000, 297000, true}};
    capabilities.sides = {"one-sided"};
    if (two_sided) capabilities.sides.push_back("two-sided-long-edge");
    return capabilities;
}

class FakePrintSystem final : public PrintSystem {
  public:
    std::optional<std::string> destinations_error;
    std::vector<PrintDestination> printers;
    std::map<std::string, PrinterCapabilities> capabilities_of;  // missing: reading fails
    // When empty, the ticket comes back as it was sent.
    std::function<void(PrintTicket&)> alter;                     // the printer's resolution
    std::optional<std::string> print_error;
    bool print_throws = false;
    std::vector<FakeJob> jobs;

    // The error wins even when printers are set.
    std::expected<std::vector<PrintDestination>, std::string> destinations() override {
        if (destinations_error) return std::unexpected(*destinations_error);
        return printers;
    }
    std::expected<PrinterCapabilities, std::string> capabilities(
        const std::string& printer) override {
        const auto found = capabilities_of.find(printer);
        if (found == capabilities_of.end()) return std::unexpected("Cannot get print capabilities");
        return found->second;
    }
    std::expected<PrintTicket, std::string> resolve(const std::string&,
                                                    const PrintTicket& ticket) override {
        // Only the copy is altered, so the caller can still compare the ticket it sent with this
        // one.
        PrintTicket resolved = ticket;
        if (alter) alter(resolved);
        return resolved;
    }
    std::expected<void, std::string> print(const std::string& printer, const PrintTicket& ticket,
                                           const std::string& job_name,
                                           const std::filesystem::path& file) override {
        // Thrown before anything is recorded, so jobs shows no trace of a crash.
        if (print_throws) throw std::runtime_error("driver crashed");
        std::ifstream in(file, std::ios::binary);
        jobs.push_back(
            {printer, ticket, job_name, file, std::string(std::istreambuf_iterator<char>(in), {})});
        // Checked after the job is recorded, so a print that fails with an error does appear in
        // jobs.
        if (print_error) return std::unexpected(*print_error);
        return {};
    }
};

}  // namespace ts::winprint::testing
