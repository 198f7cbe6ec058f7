// Drawing the appearances of 10,000 comments that lack them (squares,
// highlights, text boxes, ink and notes over 100 pages), as the engine does
// at every open: our pass with an empty cache, with a warm one, and MuPDF's
// pdf_update_annot over the same file; reading the comment list of that
// file; and one hostile cloudy polygon, whose time and peak heap stay within
// the appearance cap.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>

#include "annot/comment_list.hpp"
#include "annot/redraw.hpp"
#include "base/testing/heap_meter.hpp"
#include "cos/open.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

// Kept equal to the 100 places of the grid in comment(), so no two comments of a page share a
// place. The product of the two constants, 10,000, is also the number of items reported.
constexpr int kPages = 100;
constexpr int kPerPage = 100;

std::string comment(int i) {
    // Ten columns 50 apart and ten rows 70 apart, each comment 40 by 60. Comment 37 is in column
    // 7, row 3, at x 370 and y 230, and 37 % 5 = 2 makes it a text box.
    const int x = 20 + (i % 10) * 50;
    const int y = 20 + (i / 10 % 10) * 70;
    const std::string rect = "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
                             std::to_string(x + 40) + " " + std::to_string(y + 60) + "]";
    // The kinds rotate, so 10,000 comments give 2,000 of each. No case writes an /AP entry; that
    // absence is what gives the drawing pass its work, and adding one would take the comment out
    // of the measurement.
    switch (i % 5) {
        case 0:
            return "<< /Type /Annot /Subtype /Square " + rect + " /C [1 0 0] /IC [1 1 0] >>";
        case 1:
            // The quad goes upper left, upper right, lower left, lower right, not round the
            // outline. It covers the same area as the rectangle.
            return "<< /Type /Annot /Subtype /Highlight " + rect + " /C [1 1 0] /QuadPoints [" +
                   std::to_string(x) + " " + std::to_string(y + 60) + " " + std::to_string(x + 40) +
                   " " + std::to_string(y + 60) + " " + std::to_string(x) + " " + std::to_string(y) +
                   " " + std::to_string(x + 40) + " " + std::to_string(y) + "] >>";
        case 2:
            // The number in the text makes the contents of each box different, so no two text
            // boxes are the same comment at another place.
            return "<< /Type /Annot /Subtype /FreeText " + rect +
                   " /DA (0 0 1 rg /Helv 9 Tf) /Contents (Comment text " + std::to_string(i) +
                   " that wraps over a few lines of its box) >>";
        case 3:
            // One stroke through four points, all within the 40 by 60 rectangle.
            return "<< /Type /Annot /Subtype /Ink " + rect + " /C [0 0 1] /InkList [[" +
                   std::to_string(x + 2) + " " + std::to_string(y + 2) + " " + std::to_string(x + 20) +
                   " " + std::to_string(y + 50) + " " + std::to_string(x + 38) + " " +
                   std::to_string(y + 5) + " " + std::to_string(x + 30) + " " +
                   std::to_string(y + 58) + "]] >>";
        default:
            return "<< /Type /Annot /Subtype /Text " + rect + " /Contents (Note) >>";
    }
}

std::vector<std::uint8_t> many_comments() {
    render::fixtures::PdfBuilder pdf;
    // The pages need the tree's number for /Parent before the tree can be written, as its /Kids
    // are known only at the end. Both numbers are reserved first and filled in with set() after
    // the loop.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (int p = 0; p < kPages; ++p) {
        std::string annots;
        // The running number goes on across pages, so page 1 starts at comment 100. Places repeat
        // from page to page, but the numbered texts do not.
        for (int i = 0; i < kPerPage; ++i) annots += std::to_string(pdf.add(comment(p * kPerPage + i))) + " 0 R ";
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    return pdf.finish(catalog);
}

cos::Document open(const std::vector<std::uint8_t>& bytes) {
    return *cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                               cos::OpenCredentials::password(), cos::kFullDecodeLimit);
}

void BM_DrawMissingAppearances(benchmark::State& state) {
    const cos::Document document = open(many_comments());
    for (auto _ : state) {
        // A new cache in each round means nothing drawn in an earlier round can be reused. Moving
        // it out of the loop would turn this into the cached benchmark.
        annot::AppearanceCache cache;
        benchmark::DoNotOptimize(annot::draw_missing_appearances(document, cache));
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}
BENCHMARK(BM_DrawMissingAppearances)->Unit(benchmark::kMillisecond);

void BM_DrawMissingAppearancesCached(benchmark::State& state) {
    const cos::Document document = open(many_comments());
    // Filled by one untimed pass before the loop and then kept, so the rounds measure a reopening
    // in which the comments have been seen before.
    annot::AppearanceCache cache;
    (void)annot::draw_missing_appearances(document, cache);
    for (auto _ : state) benchmark::DoNotOptimize(annot::draw_missing_appearances(document, cache));
    state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}
BENCHMARK(BM_DrawMissingAppearancesCached)->Unit(benchmark::kMillisecond);

// MuPDF's own appearance synthesis over the same comments: every page's
// annotations loaded and each one updated.
void BM_MupdfUpdateAnnot(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = many_comments();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
    // Updating stores appearances in the document, so a second round on it would find them there.
    // Each round therefore opens the file again, and that cost is part of the measured time.
    for (auto _ : state) {
        fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        for (int p = 0; p < kPages; ++p) {
            pdf_page* page = pdf_load_page(ctx, doc, p);
            // The annotations belong to the page and are only borrowed here, so they are not
            // dropped one by one. They must not be used once the page is dropped.
            for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a)) {
                benchmark::DoNotOptimize(pdf_update_annot(ctx, a));
            }
            fz_drop_page(ctx, &page->super);
        }
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}
BENCHMARK(BM_MupdfUpdateAnnot)->Unit(benchmark::kMillisecond);

void BM_ReadCommentList(benchmark::State& state) {
    const cos::Document document = open(many_comments());
    // Only reads: the comments still lack their appearances, and the time holds no drawing.
    for (auto _ : state) benchmark::DoNotOptimize(annot::read_comment_list(document));
    state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}
BENCHMARK(BM_ReadCommentList)->Unit(benchmark::kMillisecond);

// 10,000 vertices 1,000,000 apart, cloudy, without appearance: about 60 KB of
// file that would ask some 6 GB of content.
void BM_HostileCloud(benchmark::State& state) {
    render::fixtures::PdfBuilder pdf;
    // The catalog and the tree are reserved first for the same reason as in many_comments(): the
    // page refers to the tree before the tree can list the page.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string vertices;
    // The vertices alternate between two far corners, so each edge runs the whole distance, about
    // 1.41 million long. A cloudy border follows the length of the outline, so a short list of
    // points asks for a huge number of arcs, while /Rect stays at 100 by 100.
    for (int i = 0; i < 10'000; ++i) vertices += i % 2 ? "0 1000000 " : "1000000 0 ";
    const int cloud = pdf.add("<< /Type /Annot /Subtype /Polygon /Rect [0 0 100 100] /C [0 0 0] "
                              "/BE << /S /C >> /Vertices [" + vertices + "] >>");
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /Annots [" + std::to_string(cloud) + " 0 R] >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const cos::Document document = open(pdf.finish(catalog));
    std::size_t peak = 0;
    for (auto _ : state) {
        // The meter starts before the cache and the drawing, so what both allocate falls within
        // its reading. Opening the document is done by then and is not counted.
        base::testing::HeapMeter meter;
        annot::AppearanceCache cache;
        benchmark::DoNotOptimize(annot::draw_missing_appearances(document, cache));
        // Keeps the highest peak of all rounds; the last round alone could hide a worse one. The
        // counter below divides it by 1,048,576 to give MiB.
        peak = std::max(peak, meter.peak());
    }
    state.counters["peak_heap_MiB"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(BM_HostileCloud)->Unit(benchmark::kMillisecond);

}  // namespace
