// The PDF/A check of a file with 2,000 pages and 100,000 annotations (50 a
// page, all drawn by one appearance stream), from its bytes: opening and
// checking, beside `qpdf --check` of the same file, which also reads every
// object. Finding each annotation's page once per check keeps the two close;
// a page walk per annotation made the check quadratic.
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <qpdf/QPDFJob.hh>
#include <qpdf/QPDFLogger.hh>
#include <sstream>
#include <string>

#include "cos/open.hpp"
#include "preflight/pdfa_check.hpp"

namespace {

using namespace ts;

constexpr int kPages = 2'000;
constexpr int kAnnotationsPerPage = 50;

// Objects: 1 catalog, 2 page tree, 3 contents, 4 appearance, then each page
// followed by its annotations.
std::string annotated_file() {
    std::string out = "%PDF-1.7\n";
    std::vector<std::uint64_t> offsets = {0};
    auto object = [&](std::string_view body) {
        // The offset is taken before the body is appended, so it points at the object's number,
        // where an xref entry must point. The seed entry 0 makes offsets.size() - 1 the number of
        // the object being written.
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size() - 1, body);
    };
    // Each page takes 51 consecutive numbers, its own and its 50 annotations'. Page 0 is object 5
    // with annotations 6 to 55, and page 1 is object 56. /Kids, /Annots and /P all rely on this
    // stride.
    constexpr int kPerPage = 1 + kAnnotationsPerPage;
    std::string kids;
    for (int page = 0; page < kPages; ++page) kids += fmt::format("{} 0 R ", 5 + page * kPerPage);
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
    object("<< /Length 21 >>\nstream\n0 0 1 rg 0 0 9 9 re f\nendstream");
    object(
        "<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] /Length 12 >>\nstream\n0 0 9 9 re "
        "S\nendstream");
    for (int page = 0; page < kPages; ++page) {
        const int first = 5 + page * kPerPage;
        std::string annots;
        for (int a = 1; a <= kAnnotationsPerPage; ++a) annots += fmt::format("{} 0 R ", first + a);
        object(
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R "
                        "/Annots [{}] >>",
                        annots));
        for (int a = 0; a < kAnnotationsPerPage; ++a) {
            // Squares are 9 units wide at a step of 10, so they never overlap: the first spans x 0
            // to 9, the last 490 to 499, inside the 612-wide page. /P points back to the page
            // object.
            object(
                fmt::format("<< /Type /Annot /Subtype /Square /Rect [{} 10 {} 20] /F 4 "
                            "/AP << /N 4 0 R >> /P {} 0 R >>",
                            a * 10, a * 10 + 9, first));
        }
    }
    const std::uint64_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size());
    for (std::size_t i = 1; i < offsets.size(); ++i)
        out += fmt::format("{:010} 00000 n \n", offsets[i]);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size(), xref);
    return out;
}

// Built on first use and then shared, so both benchmarks read identical bytes. Both call it before
// their timed loop, which keeps the building out of the figures.
const std::string& file_text() {
    static const std::string text = annotated_file();
    return text;
}

void BM_CheckPdfa(benchmark::State& state) {
    const cos::SharedBytes bytes =
        cos::share_bytes(cos::Bytes(file_text().begin(), file_text().end()));
    // Overwritten by each iteration, so the counter shows the count of the last check and not a
    // sum.
    std::size_t findings = 0;
    for (auto _ : state) {
        const cos::Document document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit)
                .value();
        findings = preflight::check_pdfa(document, preflight::PdfaLevel::A2b).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["annotations"] = kPages * kAnnotationsPerPage;
}

void BM_QpdfCheck(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("ts_bench_pdfa_{}.pdf", ::getpid());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before qpdf opens it by name. The process id in the name keeps two concurrent runs
    // apart.
    std::ofstream(path, std::ios::binary) << file_text();
    const std::string name = path.string();
    for (auto _ : state) {
        std::ostringstream out;
        QPDFJob job;
        // A logger of its own sends the job's output and errors to the string stream, so the
        // timing has no terminal output in it.
        const std::shared_ptr<QPDFLogger> logger = QPDFLogger::create();
        logger->setOutputStreams(&out, &out);
        job.setLogger(logger);
        const char* argv[] = {"qpdf", "--check", name.c_str(), nullptr};
        job.initializeFromArgv(argv);
        job.run();
        // qpdf also exits with a non-zero code when it only has warnings, so the generated file
        // must pass without any.
        if (job.getExitCode() != 0) {
            state.SkipWithError("qpdf --check failed");
            break;
        }
        benchmark::DoNotOptimize(out);
    }
    // Reached after the break as well, so a failed check leaves no file behind.
    std::filesystem::remove(path);
}

BENCHMARK(BM_CheckPdfa)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_QpdfCheck)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
