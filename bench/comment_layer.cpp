// The comment under the pointer on a page of 5,000 comments (squares and
// two-line highlights on a grid), as the comment layer asks it several
// times a frame: our hit test over the page's comment records, beside
// MuPDF's walk of the same page's annotations with pdf_first_annot and
// pdf_bound_annot.
#include <benchmark/benchmark.h>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <string>
#include <vector>

#include "annot/comment_list.hpp"
#include "cos/open.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/comments/comment_layer.hpp"

namespace {

using namespace ts;

constexpr int kComments = 5000;

std::string comment(int i) {
    // The grid has 50 columns 11 apart and 100 rows 7 apart. Comment 4999 starts at x = 10 + 49 *
    // 11 = 549 and y = 10 + 99 * 7 = 703, so with its size of 10 x 6 it still lies within the 612
    // x 792 page. Neighbours are 1 unit apart.
    const int x = 10 + (i % 50) * 11;
    const int y = 10 + (i / 50) * 7;
    auto n = [](int v) { return std::to_string(v); };
    const std::string rect = "/Rect [" + n(x) + " " + n(y) + " " + n(x + 10) + " " + n(y + 6) + "]";
    if (i % 2 == 0) return "<< /Type /Annot /Subtype /Square " + rect + " /C [1 0 0] >>";
    // Two quads split the rectangle into an upper and a lower line, each given as top left, top
    // right, bottom left, bottom right. Comment 1 has the rectangle 21 10 31 16, with lines from
    // 16 to 13 and from 13 to 10.
    return "<< /Type /Annot /Subtype /Highlight " + rect + " /QuadPoints [" + n(x) + " " +
           n(y + 6) + " " + n(x + 10) + " " + n(y + 6) + " " + n(x) + " " + n(y + 3) + " " +
           n(x + 10) + " " + n(y + 3) + " " + n(x) + " " + n(y + 3) + " " + n(x + 10) + " " +
           n(y + 3) + " " + n(x) + " " + n(y) + " " + n(x + 10) + " " + n(y) + "] >>";
}

std::vector<std::uint8_t> crowded_page() {
    render::fixtures::PdfBuilder pdf;
    // Catalog and page tree get their numbers first, since the page names its parent before the
    // tree, which in turn names the page, can be written.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string annots;
    for (int i = 0; i < kComments; ++i) annots += std::to_string(pdf.add(comment(i))) + " 0 R ";
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    return pdf.finish(catalog);
}

// Pointer positions spread over the page, some between comments.
std::vector<ui::ViewPoint> probes() {
    std::vector<ui::ViewPoint> points;
    // The products wrap before the offset is added: point 63 has x = 15 + 567 % 560 = 22 and y =
    // 20 + 819 % 740 = 99.
    for (int i = 0; i < 64; ++i)
        points.push_back({float(15 + i * 9 % 560), float(20 + i * 13 % 740)});
    return points;
}

void BM_CommentAtPoint(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = crowded_page();
    const cos::Document document =
        *cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                            cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    const std::vector<annot::CommentRecord> records = annot::read_comment_list(document);
    const std::vector<ui::PageInfo> pages{{0, 0, 612, 792, 612, 792, 0, ""}};
    ui::CommentLayer layer;
    layer.pages = pages;
    layer.comments = records;
    // The page is placed at the origin in its own size and unrotated, so one view unit is one page
    // unit.
    layer.placement = {{0, 0, 612, 792}, {612, 792}, 0};
    const std::vector<ui::ViewPoint> points = probes();
    std::size_t i = 0;
    // The remainder must match the 64 points probes() returns. Cycling through them averages hits
    // and misses instead of timing one lucky spot.
    for (auto _ : state) benchmark::DoNotOptimize(ui::comment_at_point(layer, points[i++ % 64]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommentAtPoint)->Unit(benchmark::kMicrosecond);

// MuPDF's walk of the loaded page's annotations, bounding each one.
void BM_MupdfAnnotWalk(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = crowded_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // An empty callback keeps MuPDF's warnings off the terminal.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
    pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
    // Opening the file and loading the page stay outside the loop, so only the walk is timed.
    pdf_page* page = pdf_load_page(ctx, doc, 0);
    const std::vector<ui::ViewPoint> points = probes();
    std::size_t i = 0;
    for (auto _ : state) {
        const ui::ViewPoint p = points[i++ % 64];
        const fz_point at{p.x, 792 - p.y};
        pdf_annot* hit = nullptr;
        // The walk does not stop at a hit. Later annotations are drawn over earlier ones, so the
        // last match is the topmost, and every pass visits all 5,000.
        for (pdf_annot* a = pdf_first_annot(ctx, page); a; a = pdf_next_annot(ctx, a)) {
            fz_rect r = pdf_bound_annot(ctx, a);
            // Growing the rectangle by 3 on each side lets a near miss count. As neighbours are
            // only 1 apart, the grown rectangles overlap and one point can match several.
            if (fz_is_point_inside_rect(at, fz_expand_rect(r, 3))) hit = a;
        }
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    // Page, document and stream are dropped before the context they were made with.
    fz_drop_page(ctx, &page->super);
    pdf_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfAnnotWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
