// Save as PDF/A over 200 pages that inherit one large resource dictionary
// from their page tree: the conversion and the full save, with the peak
// resident memory the run reached.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "preflight/pdfa_fixup.hpp"

namespace {

using namespace ts;

constexpr int kPages = 200;
constexpr int kFonts = 20'000;

// Objects: 1 catalog, 2 page tree, 3 contents, 4 a font, then the pages.
std::string inheriting_file() {
    std::string out = "%PDF-1.7\n";
    // Slot 0 stands for the free object 0, so an offset's index is its object number, and
    // offsets.size() gives both the xref entry count and /Size: 205 for the 204 objects here.
    std::vector<std::uint64_t> offsets = {0};
    auto object = [&](std::string_view body) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", offsets.size() - 1, body);
    };
    std::string kids;
    // Pages get the numbers 5 to 204, which holds only while exactly four objects are written
    // before them.
    for (int page = 0; page < kPages; ++page) kids += fmt::format("{} 0 R ", 5 + page);
    std::string fonts;
    for (int f = 0; f < kFonts; ++f) fonts += fmt::format("/F{} 4 0 R ", f);
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object(fmt::format("<< /Type /Pages /Kids [{}] /Count {} /Resources << /Font << {} >> >> >>",
                       kids, kPages, fonts));
    // /Length must follow the text, which is 35 bytes now. Of the 20,000 inherited font names the
    // page uses only /F7.
    object("<< /Length 35 >>\nstream\nBT /F7 12 Tf 72 720 Td (page) Tj ET\nendstream");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int page = 0; page < kPages; ++page)
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 3 0 R >>");
    const std::uint64_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", offsets.size());
    for (std::size_t i = 1; i < offsets.size(); ++i)
        out += fmt::format("{:010} 00000 n \n", offsets[i]);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n",
                       offsets.size(), xref);
    return out;
}

// Linux reports ru_maxrss in kilobytes, hence the division by 1024. It is the high-water mark of
// the whole process and never falls, so building the input counts too.
double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PdfaSaveInheritedResources(benchmark::State& state) {
    const std::string text = inheriting_file();
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(text.begin(), text.end()));
    std::size_t saved = 0;
    for (auto _ : state) {
        // Opening is inside the timed loop, because the conversion works on the document itself
        // and needs a freshly loaded one.
        cos::Document document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit)
                .value();
        if (!preflight::run_pdfa_fixup(document, preflight::PdfaLevel::A2b)) {
            // SkipWithError does not leave a range-for loop by itself, so the break has to follow
            // it.
            state.SkipWithError("the conversion failed");
            break;
        }
        const auto out = cos::save_document(document, {});
        if (!out) {
            state.SkipWithError("the save failed");
            break;
        }
        saved = out->size();
    }
    state.counters["file_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["saved_MB"] = static_cast<double>(saved) / 1e6;
    state.counters["peak_MB"] = peak_megabytes();
}

// One fixed iteration keeps peak_MB the peak of a single open, conversion and save.
BENCHMARK(BM_PdfaSaveInheritedResources)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
