// Text boxes added to one page: 1,000 boxes placed one edit at a time (each
// answering its position, as the engine's edit does), beside MuPDF creating
// 1,000 free-text annotations with appearances on the same page; and the
// listing of those 1,000 items, which the engine runs at every refresh.
// Placing should be no slower than MuPDF.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "edit/added_item_edits.hpp"

namespace {

using namespace ts;

constexpr int kBoxes = 1000;

std::string one_page() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.stream(4, "", "0 0 1 rg 72 72 200 100 re f");
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

cos::Document open(const std::string& text) {
    return cos::load_document(cos::share_bytes(cos::Bytes(text.begin(), text.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

float corner_x(int i) { return 20.0f + static_cast<float>(i % 10) * 58; }
float corner_y(int i) { return 40.0f + static_cast<float>((i / 10) % 50) * 14; }

edit::AddedText box(int i) {
    edit::AddedText text;
    text.text = fmt::format("Note {} on the page, checked", i);
    const double x = corner_x(i), y = corner_y(i);
    text.rect = {x, y + 12, x + 56, y};
    text.size = 9;
    return text;
}

cos::Document with_boxes(const cos::Document& base) {
    cos::Document document = base;
    for (int i = 0; i < kBoxes; ++i) {
        if (!edit::add_item(document, 0, box(i))) std::abort();
    }
    return document;
}

void BM_PlaceThousandTextBoxes(benchmark::State& state) {
    const cos::Document base = open(one_page());
    for (auto _ : state) benchmark::DoNotOptimize(with_boxes(base));
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_PlaceThousandTextBoxes)->Unit(benchmark::kMillisecond);

void BM_MupdfCreateThousandFreeTexts(benchmark::State& state) {
    const std::string bytes = one_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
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
            benchmark::DoNotOptimize(pdf_update_annot(ctx, annot));
            pdf_drop_annot(ctx, annot);
        }
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_MupdfCreateThousandFreeTexts)->Unit(benchmark::kMillisecond);

void BM_ListThousandAddedItems(benchmark::State& state) {
    const cos::Document document = with_boxes(open(one_page()));
    for (auto _ : state) benchmark::DoNotOptimize(edit::list_added_items(document));
    state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_ListThousandAddedItems)->Unit(benchmark::kMillisecond);

}  // namespace
