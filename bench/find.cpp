// Searching a whole document that is already extracted: start_find over
// 1,000 pages of 30 lines each, beside MuPDF's own search of the same pages
// (fz_search_stext_page over its structured text). The first should stay
// under 20 ms and within 1.5 times the second.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <memory>
#include <string>
#include <vector>

#include "text/testing/text_page_runner.hpp"
#include "ui/canvas/find.hpp"

namespace {

// Both benchmarks load this many pages, so the number has to match what book() writes.
constexpr int kPages = 1000;
constexpr int kLines = 30;

std::vector<std::uint8_t> book() {
    static const char* kWords[] = {"lorem",       "ipsum",      "dolor", "sit", "amet",
                                   "consectetur", "adipiscing", "elit",  "sed", "do"};
    std::vector<ts::render::fixtures::TestPage> pages;
    for (int p = 0; p < kPages; ++p) {
        std::string content = "BT /F1 9 Tf 11 TL 30 760 Td\n";
        for (int l = 0; l < kLines; ++l) {
            std::string line;
            for (int w = 0; w < 10; ++w) line += std::string(kWords[(p + l * 3 + w) % 10]) + " ";
            if ((p + l) % 37 == 0) line += "needle ";
            // The ' operator moves down by the leading of 11 before it shows the string, so lines
            // run from y = 749 to 430.
            content += "(" + line + ") '\n";
        }
        content += "ET";
        pages.push_back({"/MediaBox [0 0 400 800]",
                         "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                         ">> >>",
                         content});
    }
    return ts::render::fixtures::make_pdf(pages);
}

// Kept for the whole run: fz_open_memory reads these bytes in place, so they must outlive the
// stream.
const std::vector<std::uint8_t>& book_bytes() {
    static const std::vector<std::uint8_t> bytes = book();
    return bytes;
}

// Extraction and the view are prepared before the loop, leaving only the search and its reset in
// the time.
void BM_StartFindOverExtractedPages(benchmark::State& state) {
    ts::text::fixtures::TextPageRunner runner(book_bytes());
    ts::ui::PageTexts texts;
    for (int p = 0; p < kPages; ++p)
        texts[std::uint64_t(p)] =
            std::make_shared<const ts::render::PageText>(runner.extract(p).value());
    std::vector<ts::ui::PageInfo> pages(kPages);
    // The same 400 x 800 as the MediaBox in book().
    for (ts::ui::PageInfo& page : pages) {
        page.x1 = page.width = 400;
        page.y1 = page.height = 800;
    }
    ts::ui::ViewState view = ts::ui::new_view_state(pages, {});
    std::size_t matches = 0;
    for (auto _ : state) {
        // A fresh state for every iteration, so that no search starts from the matches of the one
        // before.
        view.find = ts::ui::FindState{};
        view.find->input = "needle";
        ts::ui::start_find(view, texts);
        matches = view.find->matches.size();
    }
    state.counters["matches"] = double(matches);
}

// Structured text for all pages is built first, as the counterpart of the extracted texts above,
// and only the searches are timed.
void BM_MupdfSearchOfTheSamePages(benchmark::State& state) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    const std::vector<std::uint8_t>& bytes = book_bytes();
    fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    std::vector<fz_stext_page*> pages;
    for (int p = 0; p < kPages; ++p) {
        fz_page* page = fz_load_page(ctx, &doc->super, p);
        fz_stext_page* text = fz_new_stext_page(ctx, fz_bound_page(ctx, page));
        fz_device* device = fz_new_stext_device(ctx, text, nullptr);
        fz_run_page(ctx, page, device, fz_identity, nullptr);
        // Closing lets the device finish the text page before it is dropped; the text page itself
        // lives on in `pages`.
        fz_close_device(ctx, device);
        fz_drop_device(ctx, device);
        fz_drop_page(ctx, page);
        pages.push_back(text);
    }
    // Room for 512 hits a page, far above the one needle a page can hold. The search fills both
    // arrays, so they need the same length.
    std::vector<fz_quad> hits(512);
    std::vector<int> marks(512);
    std::size_t matches = 0;
    for (auto _ : state) {
        // Reset each time, so the counter reports one pass over the book and not the sum of all
        // iterations.
        matches = 0;
        for (fz_stext_page* page : pages)
            matches += std::size_t(fz_search_stext_page(ctx, page, "needle", marks.data(),
                                                        hits.data(), int(hits.size())));
    }
    state.counters["matches"] = double(matches);
    // The text pages go before the context, which every drop needs.
    for (fz_stext_page* page : pages) fz_drop_stext_page(ctx, page);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}

}  // namespace

BENCHMARK(BM_StartFindOverExtractedPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MupdfSearchOfTheSamePages)->Unit(benchmark::kMillisecond);
