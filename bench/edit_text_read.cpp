// Reading the text regions of pages for editing: a dense page and every page
// of a 500-page file, beside MuPDF's structured text of the same pages
// (fz_new_stext_page_from_page), which does comparable work per glyph.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/text_regions.hpp"

namespace {

using namespace ts;

// Each page: `lines` lines of words shown by Tj and TJ, in two columns
// drawn one after the other.
std::string document_text(int pages, int lines) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page i is object 4 + 2i and its content stream the number after it, so the first page takes
    // 4 and 5 and the 500th takes 1002 and 1003.
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 4 + 2 * i);
    // The media box and the font sit on the page tree's root, and the pages inherit them.
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} /MediaBox [0 0 612 792] "
                              "/Resources << /Font << /F1 3 0 R >> >> >>",
                              kids, pages));
    pdf.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        const auto page = static_cast<std::uint32_t>(4 + 2 * i);
        std::string content = "BT /F1 6 Tf 7 TL ";
        for (int line = 0; line < lines; ++line) {
            const int per_column = (lines + 1) / 2;
            const double x = line < per_column ? 36 : 316;
            // Tm sets an absolute position, so no line depends on where the one before it ended.
            // In the TJ array -250 widens a gap by 250/1000 of the 6-point size, 1.5 points, and
            // 120 narrows one.
            content += fmt::format(
                "1 0 0 1 {} {} Tm (Line {} of page {}: the quick brown fox) Tj "
                "[( jumps) -250 (over) -250 (the lazy dog) 120 (.)] TJ\n",
                x, 760 - (line % per_column) * 7, line, i + 1);
        }
        content += "ET";
        pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R >>", page + 1));
        pdf.stream(page + 1, "", content);
    }
    // One more than the highest object number, as /Size requires: 1004 for 500 pages.
    const std::uint32_t size = 4 + 2 * static_cast<std::uint32_t>(pages);
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", size));
    pdf.startxref(xref);
    return pdf.str();
}

const std::string& dense_file() {
    // Built on the first call, which the benchmarks make before their timed loop, and then shared,
    // so both sides read the same bytes.
    static const std::string text = document_text(1, 200);
    return text;
}
const std::string& long_file() {
    static const std::string text = document_text(500, 40);
    return text;
}

cos::Document open(const std::string& text) {
    return cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

// `pages` must not exceed the file's page count, or `at` throws. Loading stays outside the timing,
// but listing the pages is part of every turn.
void read_regions(benchmark::State& state, const std::string& file, int pages) {
    const cos::Document document = open(file);
    std::size_t regions = 0;
    for (auto _ : state) {
        // Reset so that the counter reports one pass, not a sum that grows with the number of
        // turns.
        regions = 0;
        const std::vector<cos::PageEntry> entries = cos::collect_pages(document);
        for (int page = 0; page < pages; ++page) {
            regions += edit::read_text_regions(document, entries.at(page))->size();
        }
    }
    state.counters["regions"] = double(regions);
}

void mupdf_stext(benchmark::State& state, const std::string& file, int pages) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    // The stream reads the caller's bytes in place, so `file` must outlive it.
    fz_stream* stream =
        fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    for (auto _ : state) {
        for (int p = 0; p < pages; ++p) {
            fz_page* page = fz_load_page(ctx, &doc->super, p);
            fz_stext_page* text = fz_new_stext_page_from_page(ctx, page, nullptr);
            benchmark::DoNotOptimize(text);
            // Dropped within the turn so that pages do not pile up in memory over the run.
            fz_drop_stext_page(ctx, text);
            fz_drop_page(ctx, page);
        }
    }
    // The context goes last because the other drops need it.
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}

void BM_TextRegionsOfADensePage(benchmark::State& state) { read_regions(state, dense_file(), 1); }
void BM_MupdfStextOfADensePage(benchmark::State& state) { mupdf_stext(state, dense_file(), 1); }
void BM_TextRegionsOf500Pages(benchmark::State& state) { read_regions(state, long_file(), 500); }
void BM_MupdfStextOf500Pages(benchmark::State& state) { mupdf_stext(state, long_file(), 500); }

BENCHMARK(BM_TextRegionsOfADensePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfStextOfADensePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRegionsOf500Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfStextOf500Pages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
