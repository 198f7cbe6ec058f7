#pragma once
// One print job from the print-ready PDF to the printer: the sheets are
// checked to share one paper, the printer is found, and a worker writes the
// job file into a private temporary folder and hands it to the printing
// system while the calling thread passes its progress on. Every failure is
// one English text; the folder is always removed.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "cos/object.hpp"
#include "winprint/print_records.hpp"
#include "winprint/print_system.hpp"

namespace ts::winprint {

// "spooled {n} sheet(s)" once the printing system has accepted the job.
std::expected<std::string, std::string> run_print_job(PrintSystem& system, const cos::Bytes& pdf,
                                                      const PrintJobRequest& request,
                                                      const PrintProgress& progress);

// A new folder "dunmarl-print-" + six letters and digits in `parent`.
std::expected<std::filesystem::path, std::string> make_job_folder(
    const std::filesystem::path& parent);

}  // namespace ts::winprint
