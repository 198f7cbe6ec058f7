// Importing an XFDF file of 10,000 named squares onto one page, beside MuPDF
// creating the same annotations (pdf_create_annot, pdf_set_annot_rect,
// pdf_update_annot) in one run. The import should stay within twice MuPDF's
// time: each stored comment costs one page lookup, not a pass over /Annots.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>

#include "cos/open.hpp"
#include "xfdf/comment_import.hpp"

namespace {

using namespace ts;

constexpr int kComments = 10'000;

// The page starts without /Annots, so both benchmarks add their squares to an empty page.
std::string one_page() {
    return "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
           "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
           "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\nendobj\n"
           "trailer\n<< /Root 1 0 R >>\n";
}

// Corners lie on a grid of 10 by 10 that repeats every 100 comments, which stacks 100 squares on
// each spot. Comment 57 is in column 7, row 5: x = 20 + 7 * 55 = 405, y = 20 + 5 * 75 = 395. With
// a size of 40 by 60, the farthest corner is (555, 755), inside the 612 by 792 page.
float corner_x(int i) { return 20.0f + static_cast<float>(i % 10) * 55; }
float corner_y(int i) { return 20.0f + static_cast<float>(i / 10 % 10) * 75; }

// The names c0 to c9999 are distinct, so no square shares its name with another. Comment 57 is
// written as rect="405,395,445,455".
std::string xfdf_file() {
    std::string out = R"(<?xml version="1.0"?><xfdf xmlns="http://ns.adobe.com/xfdf/"><annots>)";
    for (int i = 0; i < kComments; ++i) {
        const float x = corner_x(i), y = corner_y(i);
        out += fmt::format(R"(<square page="0" rect="{},{},{},{}" name="c{}" color="#FF0000"/>)", x,
                           y, x + 40, y + 60, i);
    }
    return out + "</annots></xfdf>";
}

void BM_ImportXfdfComments(benchmark::State& state) {
    const std::string page = one_page();
    const cos::Document base =
        cos::load_document(cos::share_bytes(cos::Bytes(page.begin(), page.end())),
                           cos::OpenCredentials::password(), cos::kFullDecodeLimit)
            .value();
    const std::string file = xfdf_file();
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    for (auto _ : state) {
        // The import changes its document, so each pass starts from a copy of the empty page. The
        // copy is timed, but the page has just three small objects.
        cos::Document document = base;
        benchmark::DoNotOptimize(xfdf::import_comment_and_form_data(document, bytes));
    }
    // Counts comments rather than passes, so both benchmarks report comments per second.
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_ImportXfdfComments)->Unit(benchmark::kMillisecond);

void BM_MupdfCreateSquares(benchmark::State& state) {
    const std::string bytes = one_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // The page's file has no cross-reference table, so MuPDF has to repair it on each opening.
    // Empty callbacks keep its messages off the console and out of the time.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    const float red[3] = {1, 0, 0};
    for (auto _ : state) {
        // The stream reads the string's memory in place, so bytes must outlive it.
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        for (int i = 0; i < kComments; ++i) {
            const float x = corner_x(i), y = corner_y(i);
            pdf_annot* annot = pdf_create_annot(ctx, page, PDF_ANNOT_SQUARE);
            // MuPDF's page space has y pointing down, so the squares land mirrored from top to
            // bottom compared with the import. Their size and number are the same.
            pdf_set_annot_rect(ctx, annot, fz_rect{x, y, x + 40, y + 60});
            pdf_set_annot_color(ctx, annot, 3, red);
            // The update also builds the annotation's appearance, which is part of the measured
            // work.
            benchmark::DoNotOptimize(pdf_update_annot(ctx, annot));
            // Creating the annotation returned a reference of its own; the page keeps another, so
            // the square stays on the page after this drop.
            pdf_drop_annot(ctx, annot);
        }
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.SetItemsProcessed(state.iterations() * kComments);
}
BENCHMARK(BM_MupdfCreateSquares)->Unit(benchmark::kMillisecond);

}  // namespace
