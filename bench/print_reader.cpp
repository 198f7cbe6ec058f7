// A print job reading a 100,000-sheet print-ready PDF and writing its job
// PDF with every sheet turned, beside libqpdf reading the same file and
// listing its pages: what the spooler pays before CUPS sees a byte.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <string>
#include <vector>

#include "winprint/job_sheets.hpp"

namespace {

using namespace ts;

constexpr int kSheets = 100'000;

// Letter sheets sharing one content stream, as a print-ready PDF lays them.
const cos::Bytes& sheets_file() {
    // The lambda runs once, on the first call. Both benchmarks keep references to this static
    // buffer, which lives until the program ends.
    static const cos::Bytes file = [] {
        std::string out = "%PDF-1.7\n";
        std::vector<std::size_t> offsets;
        auto object = [&](const std::string& body) {
            offsets.push_back(out.size());
            // There is no entry for object 0 in this list, so the size after the push is the
            // object's number, and the xref count and /Size need one more: 100,004 for 100,003
            // objects.
            out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size(), body);
        };
        object("<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        // Sheets are objects 4 to 100,003, after the catalog, the page tree and the shared content
        // stream.
        for (int i = 0; i < kSheets; ++i) kids += fmt::format("{} 0 R ", 4 + i);
        object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kSheets));
        const std::string content = "0 0 1 rg 72 72 100 100 re f";
        object(fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content));
        for (int i = 0; i < kSheets; ++i)
            object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
        const std::size_t xref = out.size();
        out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size() + 1);
        for (const std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
        out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                           offsets.size() + 1, xref);
        return cos::Bytes(out.begin(), out.end());
    }();
    return file;
}

void BM_PrintJobReadAndWrite(benchmark::State& state) {
    const cos::Bytes& file = sheets_file();
    std::vector<winprint::SheetPlacement> turns;
    // One placement per sheet, in file order, with zero-based indices and a turn of 90. The list
    // is made before the loop and is not timed.
    for (std::uint64_t i = 0; i < kSheets; ++i) turns.push_back({i, 90});
    for (auto _ : state) {
        // Reading is repeated in each iteration, so the figure covers both parsing the file and
        // writing the job.
        auto document = winprint::read_print_ready_pdf(file);
        if (!document) {
            state.SkipWithError(document.error().c_str());
            break;
        }
        auto job = winprint::write_job_pdf(*document, turns);
        if (!job) {
            state.SkipWithError(job.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(job->size());
    }
}
BENCHMARK(BM_PrintJobReadAndWrite)->Unit(benchmark::kMillisecond);

void BM_QpdfReadPages(benchmark::State& state) {
    const cos::Bytes& file = sheets_file();
    for (auto _ : state) {
        QPDF pdf;
        // QPDF reads from this buffer without copying it, so the bytes must outlive the QPDF
        // object, as the static file does.
        pdf.processMemoryFile("sheets.pdf", reinterpret_cast<const char*>(file.data()),
                              file.size());
        // QPDF resolves objects on demand, so opening alone would leave the page objects largely
        // unread. Listing the pages makes it walk the whole page tree.
        const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        benchmark::DoNotOptimize(pages.size());
    }
}
BENCHMARK(BM_QpdfReadPages)->Unit(benchmark::kMillisecond);

}  // namespace
