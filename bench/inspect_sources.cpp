// The page list and every page's fonts of a 10,000-page file through each
// inspection source, beside MuPDF itself: pdf_load_page_tree plus an
// inherited /Resources /Font lookup per page (each font dictionary loaded).
// Every iteration opens the file afresh, as an inspection does.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/reader_source.hpp"

namespace {

using namespace ts;

// Builds one large file with a two-level page tree and times listing its pages and gathering their
// fonts through three readers. The LayerSource and ReaderSource benchmarks open the shared bytes,
// pass the source to fonts_of_every_page and compare the total with three fonts a page. The MuPDF
// benchmark reads the same file through its own page map and dictionary calls. The file's shape
// and the expected total both follow from these two constants, so changing them keeps the check in
// step.
constexpr std::uint32_t kGroups = 100;
constexpr std::uint32_t kPagesPerGroup = 100;

// A root over 100 Pages nodes of 100 pages each. Every node shares its
// resources (two fonts) by reference; every page has one font of its own.
const std::string& ten_thousand_pages() {
    static const std::string file = [] {
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        pdf.object(3, "<< /Font << /F1 4 0 R /F2 5 0 R >> >>");
        pdf.object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
        pdf.object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
        std::string groups;
        // Numbers are handed out in sequence: the first group is 10, its pages are 11 to 110, and
        // the next group is 111. After the loops it stands at 10 + 100 * 101 = 10,110, one past
        // the last object, which is what /Size needs.
        std::uint32_t next = 10;
        for (std::uint32_t g = 0; g < kGroups; ++g) {
            const std::uint32_t group = next++;
            groups += fmt::format("{} 0 R ", group);
            std::string kids;
            for (std::uint32_t p = 0; p < kPagesPerGroup; ++p) {
                const std::uint32_t page = next++;
                kids += fmt::format("{} 0 R ", page);
                // A page's own /Resources names F3, while F1 and F2 sit on its group. The expected
                // three fonts a page therefore require a source to report the inherited fonts
                // together with the page's own.
                pdf.object(page,
                           fmt::format("<< /Type /Page /Parent {} 0 R /MediaBox [0 0 612 792] "
                                       "/Resources << /Font << /F3 6 0 R >> >> >>",
                                       group));
            }
            pdf.object(group, fmt::format("<< /Type /Pages /Parent 2 0 R /Kids [{}] /Count {} "
                                          "/Resources 3 0 R >>",
                                          kids, kPagesPerGroup));
        }
        // Written last because the list of groups is complete only now; the cross-reference table
        // locates objects by offset, so their order in the file is free. /Count is the 10,000
        // pages below the root, not its 100 direct kids.
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", groups,
                                  kGroups * kPagesPerGroup));
        pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", next)));
        return pdf.str();
    }();
    return file;
}

cos::SharedBytes file_bytes() {
    // Converted on the first call and kept, so later iterations do not copy the file's text again.
    static const cos::SharedBytes bytes =
        cos::share_bytes(cos::Bytes(ten_thousand_pages().begin(), ten_thousand_pages().end()));
    return bytes;
}

std::size_t fonts_of_every_page(inspect::InspectSource& source) {
    std::size_t fonts = 0;
    for (const inspect::ObjectId& page : source.page_ids()) {
        // A page that yields no map adds nothing and the walk goes on; the gap then shows as a
        // total below 30,000 in the callers.
        if (auto map = source.page_font_dictionaries(page)) fonts += map->size();
    }
    return fonts;
}

void BM_LayerSource(benchmark::State& state) {
    for (auto _ : state) {
        auto document =
            cos::load_document(file_bytes(), cos::OpenCredentials::password(), 268'435'456);
        auto source = inspect::LayerSource::make(std::move(*document));
        const std::size_t fonts = fonts_of_every_page(**source);
        if (fonts != 3 * kGroups * kPagesPerGroup) state.SkipWithError("wrong font count");
        benchmark::DoNotOptimize(fonts);
    }
}
BENCHMARK(BM_LayerSource)->Unit(benchmark::kMillisecond);

void BM_ReaderSource(benchmark::State& state) {
    for (auto _ : state) {
        auto source = inspect::ReaderSource::load(file_bytes(), std::nullopt);
        const std::size_t fonts = fonts_of_every_page(**source);
        if (fonts != 3 * kGroups * kPagesPerGroup) state.SkipWithError("wrong font count");
        benchmark::DoNotOptimize(fonts);
    }
}
BENCHMARK(BM_ReaderSource)->Unit(benchmark::kMillisecond);

// The peer: MuPDF's page tree, then per page the inherited /Resources and
// each entry of its /Font dictionary resolved.
void BM_MupdfPageTree(benchmark::State& state) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    const std::string& file = ten_thousand_pages();
    for (auto _ : state) {
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // The document holds its own reference to the stream, so this one can be given up right
        // after opening.
        fz_drop_stream(ctx, stream);
        // Builds the map from index to page up front, so the lookups below need not descend the
        // tree for each index. It is paired with pdf_drop_page_tree, which has to come before the
        // document goes.
        pdf_load_page_tree(ctx, doc);
        std::size_t fonts = 0;
        for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            // Climbs from the page through its parents and stops at the first /Resources. Here
            // that is the page's own, so the font dictionary holds F3 and adds one to the count.
            // The objects returned by these lookups are borrowed and are not dropped.
            pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
            pdf_obj* font = pdf_dict_get(ctx, resources, PDF_NAME(Font));
            // The values are references; pdf_is_dict resolves them, which is what makes MuPDF load
            // the font object.
            for (int f = 0, m = pdf_dict_len(ctx, font); f < m; ++f)
                fonts += pdf_is_dict(ctx, pdf_dict_get_val(ctx, font, f)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(fonts);
        pdf_drop_page_tree(ctx, doc);
        pdf_drop_document(ctx, doc);
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfPageTree)->Unit(benchmark::kMillisecond);

}  // namespace
