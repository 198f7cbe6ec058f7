// The check each file of the Combine list gets on a 2,000-page file, beside
// MuPDF opening the same bytes, counting the pages and reading every page's
// bounds.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <memory>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"
#include "ui/combine_ui/file_check.hpp"

namespace {

constexpr int kPages = 2000;

// Builds the file on the first call and returns the same bytes afterwards. Both benchmarks fetch
// it before their loops, so building it isn't timed.
const ts::cos::SharedBytes& long_file() {
    static const ts::cos::SharedBytes bytes = [] {
        std::vector<ts::render::fixtures::TestPage> pages(kPages);
        for (auto& page : pages) page.entries = "/MediaBox [0 0 612 792]";
        const std::vector<std::uint8_t> made = ts::render::fixtures::make_pdf(pages);
        return std::make_shared<const ts::cos::Bytes>(made.begin(), made.end());
    }();
    return bytes;
}

void BM_CheckCombineFile(benchmark::State& state) {
    const ts::cos::SharedBytes& bytes = long_file();
    for (auto _ : state) {
        auto check = ts::ui::check_combine_file(bytes, std::nullopt);
        // Comparing the page count makes a check that returns early with a wrong answer count as a
        // failure, not as a fast run.
        if (!check || check->page_count != kPages) state.SkipWithError("the check failed");
        benchmark::DoNotOptimize(check);
    }
}

void BM_MupdfOpenCountBounds(benchmark::State& state) {
    const ts::cos::Bytes& file = *long_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // An empty callback drops warnings, so printing them can't add to the time.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    // Without registered handlers MuPDF couldn't open the "pdf" type asked for below.
    fz_register_document_handlers(ctx);
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        fz_document* doc = fz_open_document_with_stream(ctx, "pdf", stream);
        // The document holds its own reference to the stream, so only the local one is given up
        // here.
        fz_drop_stream(ctx, stream);
        const int count = fz_count_pages(ctx, doc);
        float area = 0.0f;
        for (int i = 0; i < count; ++i) {
            fz_page* page = fz_load_page(ctx, doc, i);
            const fz_rect bounds = fz_bound_page(ctx, page);
            // Summing the areas uses every page's bounds, and the total is passed to DoNotOptimize
            // so that the reads aren't optimised away.
            area += (bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0);
            fz_drop_page(ctx, page);
        }
        benchmark::DoNotOptimize(area);
        fz_drop_document(ctx, doc);
    }
    // The context goes last, since every drop above needs it.
    fz_drop_context(ctx);
}

BENCHMARK(BM_CheckCombineFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfOpenCountBounds)->Unit(benchmark::kMillisecond);

}  // namespace
