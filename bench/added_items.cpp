// Text boxes added one edit at a time (each answering its position, as the
// engine's edit does): 1,000 boxes on one page, and 1,000 boxes ten to a
// page on 100 pages, each beside MuPDF creating as many free-text
// annotations with appearances on the same pages; and the listing of 1,000
// items, which the engine runs at every refresh. Placing should be no slower
// than MuPDF.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/added_item_edits.hpp"

namespace {

using namespace ts;

// Has to divide evenly by the page counts given to the benchmarks if each page is to get the same
// number of boxes: 1,000 on one page, or ten on each of 100.
constexpr int kBoxes = 1000;

// `pages` pages, each drawing a small content stream of its own.
std::string document_text(int pages) {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    // Page i is object 3 + 2i and its content the number after it. The kids are listed first from
    // the same formula the loop below uses, so the two must change together.
    for (int i = 0; i < pages; ++i) kids += fmt::format("{} 0 R ", 3 + 2 * i);
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    for (int i = 0; i < pages; ++i) {
        const auto page = static_cast<std::uint32_t>(3 + 2 * i);
        pdf.object(page, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                     "/Contents {} 0 R >>",
                                     page + 1));
        pdf.stream(page + 1, "", "0 0 1 rg 72 72 200 100 re f");
    }
    // The table is written after the last object, and its position goes into startxref. For 100
    // pages the last content object is 202, so /Size is 203.
    const std::uint64_t xref =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 3 + 2 * pages));
    pdf.startxref(xref);
    return pdf.str();
}

cos::Document open(const std::string& text) {
    return cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

// Ten columns 58 apart and fifty rows 14 apart. The grid spans x from 20 to 542 and y from 40 to
// 726, so the boxes stay inside the 612 by 792 page. It repeats after 500 boxes: box 500 lies
// exactly on box 0.
float corner_x(int i) { return 20.0f + static_cast<float>(i % 10) * 58; }
float corner_y(int i) { return 40.0f + static_cast<float>((i / 10) % 50) * 14; }

edit::AddedText box(int i) {
    edit::AddedText text;
    text.text = fmt::format("Note {} on the page, checked", i);
    const double x = corner_x(i), y = corner_y(i);
    // The order is left, top, right, bottom, with the larger y second. Box 37 is in column 7, row
    // 3, which gives {426, 94, 482, 82}. At 56 by 12 it leaves a gap of 2 to its neighbours.
    text.rect = {x, y + 12, x + 56, y};
    text.size = 9;
    return text;
}

cos::Document with_boxes(const cos::Document& base, int pages) {
    // The edits go to a copy, so the caller's document stays without boxes and can serve the next
    // round. The copy is part of the time measured by the placing benchmark.
    cos::Document document = base;
    for (int i = 0; i < kBoxes; ++i) {
        // Boxes go round the pages in turn, by zero-based index: with 100 pages, box 237 lands on
        // page index 37. A refused edit aborts the program, since a partly filled document would
        // give a meaningless time.
        if (!edit::add_item(document, static_cast<std::uint64_t>(i % pages), box(i))) std::abort();
    }
    return document;
}

// Argument: the number of pages the boxes are spread over.
void BM_PlaceThousandTextBoxes(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    // Built and opened once; each round starts again from this document, so boxes do not pile up
    // from one round to the next.
    const cos::Document base = open(document_text(pages));
    for (auto _ : state) benchmark::DoNotOptimize(with_boxes(base, pages));
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_PlaceThousandTextBoxes)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MupdfCreateThousandFreeTexts(benchmark::State& state) {
    const int pages = static_cast<int>(state.range(0));
    const std::string bytes = document_text(pages);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
        // The annotations change the document, so each round opens a new one from the same bytes.
        // That opening is inside the measured time.
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        for (int i = 0; i < kBoxes; ++i) {
            const float x = corner_x(i), y = corner_y(i);
            pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_FREE_TEXT);
            pdf_set_annot_rect(ctx, annot, fz_rect{x, y, x + 56, y + 12});
            pdf_set_annot_contents(ctx, annot,
                                   fmt::format("Note {} on the page, checked", i).c_str());
            // Builds the annotation's appearance. Creating it and setting its fields alone would
            // leave out the drawing work.
            benchmark::DoNotOptimize(pdf_update_annot(ctx, annot));
            pdf_drop_annot(ctx, annot);
        }
        // A pdf_page is released through the fz_page it begins with. Annotations go first, then
        // the page, the document and the stream, and the context last, after the loop.
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_MupdfCreateThousandFreeTexts)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ListThousandAddedItems(benchmark::State& state) {
    // The 1,000 boxes are placed before timing starts, and listing takes the document as const, so
    // each round reads the same items.
    const cos::Document document = with_boxes(open(document_text(1)), 1);
    for (auto _ : state) benchmark::DoNotOptimize(edit::list_added_items(document));
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_ListThousandAddedItems)->Unit(benchmark::kMillisecond);

}  // namespace
