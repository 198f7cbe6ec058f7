// Taking stock of hidden information in a 1,000-page text file (40 lines
// of text on each page). One iteration:
// - find_hidden_information on the opened file: two interpreter passes over
//   every page (hidden text, hidden layers) besides the dictionary walks;
// - MuPDF's pdf_filter_page_contents with sanitizing on, once over every
//   page of the file opened again: one interpreting and rewriting pass.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "redact/hidden_inventory.hpp"

namespace {

using namespace ts;

// At 40 lines each this makes 40,000 lines of text. The object numbers, /Count and /Size below all
// follow from this value.
constexpr std::uint32_t kPages = 1000;
constexpr int kLines = 40;

// The file is generated once, on the first call, and both benchmarks take their bytes from it.
const cos::Bytes& text_file() {
    static const cos::Bytes bytes = [] {
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (std::uint32_t p = 0; p < kPages; ++p) {
            // Pages take the even numbers from 10 and their contents the odd number after. The
            // last page, p = 999, is object 2008 with contents 2009, so /Size is 10 + 2 * 1000 =
            // 2010, one above the highest number.
            const std::uint32_t page = 10 + 2 * p;
            kids += fmt::format("{} 0 R ", page);
            pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                         "/Resources << /Font << /F1 3 0 R >> >> /Contents {} 0 R "
                                         ">>",
                                         page + 1));
            // The ' operator moves down by the leading of 14 before it shows its string, so the
            // first line is at 740 - 14 = 726 and the fortieth at 740 - 40 * 14 = 180, still on
            // the page.
            std::string content = "BT /F1 11 Tf 72 740 Td 14 TL\n";
            for (int line = 0; line < kLines; ++line) {
                content += fmt::format("(Line {} of page {}: ordinary words of a report) '\n", line,
                                       p + 1);
            }
            content += "ET";
            pdf.stream(page + 1, "", content);
        }
        // Written after the loop because /Kids needs the finished list; the cross-reference table
        // lets objects stand in any order.
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
        pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + 2 * kPages)));
        const std::string& text = pdf.str();
        // The builder ends with this lambda, so its text is copied into the result.
        return cos::Bytes(text.begin(), text.end());
    }();
    return bytes;
}

void BM_FindHiddenInformation(benchmark::State& state) {
    const cos::SharedBytes file = cos::share_bytes(cos::Bytes(text_file()));
    // Opened once before the loop, so the figure covers taking stock and not parsing the file.
    auto document =
        cos::load_document(file, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state) {
        const auto inventory = redact::find_hidden_information(*document);
        benchmark::DoNotOptimize(inventory);
        // One entry per kind is expected even though this plain text file is built without layers,
        // comments or attachments.
        if (inventory.size() != 9) state.SkipWithError("not nine kinds");
    }
}

void BM_MupdfFilterPageContents(benchmark::State& state) {
    const cos::Bytes& file = text_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
        // Filtering rewrites the page contents in the document, so every iteration needs a fresh
        // one. Opening and dropping it stay off the clock, as opening does in the benchmark above.
        state.PauseTiming();
        fz_stream* stream = fz_open_memory(ctx, file.data(), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_drop_stream(ctx, stream);
        state.ResumeTiming();
        const int count = pdf_count_pages(ctx, doc);
        for (int i = 0; i < count; ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            // The braces zero every option before sanitize is switched on, so no filter callbacks
            // are set.
            pdf_filter_options options{};
            options.sanitize = 1;
            pdf_filter_page_contents(ctx, doc, page, &options);
            // Each page is dropped before the next is loaded, so 1,000 loaded pages do not pile up
            // in memory.
            fz_drop_page(ctx, &page->super);
        }
        state.PauseTiming();
        pdf_drop_document(ctx, doc);
        state.ResumeTiming();
    }
    fz_drop_context(ctx);
}

BENCHMARK(BM_FindHiddenInformation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfFilterPageContents)->Unit(benchmark::kMillisecond);

}  // namespace
