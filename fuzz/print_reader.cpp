// Reads fuzzed bytes as a print-ready PDF, turns every sheet a quarter turn
// and writes the job PDF; the job PDF must read back with as many sheets,
// each turned. Any disagreement aborts.
#include <cstdint>
#include <cstdlib>

#include "winprint/job_sheets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::winprint;
    auto document = read_print_ready_pdf(ts::cos::Bytes(data, data + size));
    if (!document) return 0;
    const std::vector<JobSheet> sheets = document->sheets;
    std::vector<SheetPlacement> placements;
    for (std::uint64_t i = 0; i < sheets.size(); ++i)
        placements.push_back({i, (sheets[i].rotation + 90) % 360});
    auto written = write_job_pdf(*document, placements);
    if (!written) return 0;
    auto reread = read_print_ready_pdf(*written);
    if (!reread || reread->sheets.size() != sheets.size()) std::abort();
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (reread->sheets[i].rotation != placements[i].rotation) std::abort();
    return 0;
}
