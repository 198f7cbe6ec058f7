// Reading 100,000 links over 1,000 pages, ours beside MuPDF's fz_load_links
// over the same file; the web-address search over 1 MB of page-like text and
// over 1 MB of "http://" repeated; the snapping geometry of a dense map page
// beside MuPDF running it into a bounding-box device; and listing 100,000
// measurements that share one 2,048-vertex array.
#include <benchmark/benchmark.h>
extern "C" {
#include <mupdf/fitz.h>
}

#include <string>

#include "annot/links.hpp"
#include "annot/web_addresses.hpp"
#include "base/utf8.hpp"
#include "cos/open.hpp"
#include "measure/measurements.hpp"
#include "measure/snapping.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using namespace ts;

constexpr int kPages = 1000;
// Together with kPages this gives the 100,000 links that both readers are checked against. The
// boxes form a grid of 10 columns, so a larger count adds rows upwards.
constexpr int kLinksPerPage = 100;

// Links name their target pages by object number, so the catalog, the tree and every page are
// reserved before the first link is added, and their contents are set once the numbers they refer
// to are known.
std::vector<std::uint8_t> many_links() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::vector<int> pages;
    for (int p = 0; p < kPages; ++p) pages.push_back(pdf.reserve());
    std::string kids;
    for (int p = 0; p < kPages; ++p) {
        std::string annots;
        for (int i = 0; i < kLinksPerPage; ++i) {
            // Link 37 is in column 7 of row 3: x = 10 + 350 = 360 and y = 10 + 210 = 220, so its
            // box runs from 360 220 to 400 240. The last row ends at y = 660, inside the page.
            const int x = 10 + (i % 10) * 50;
            const int y = 10 + (i / 10) * 70;
            const std::string rect = "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
                                     std::to_string(x + 40) + " " + std::to_string(y + 20) + "]";
            // Odd links go to a page, even ones to a web address. The target shifts by 7 for each
            // page: link 3 of page index 2 goes to page index 17, and the remainder keeps the
            // index below kPages.
            const std::string action =
                i % 2 ? "/Dest [" + std::to_string(pages[(p * 7 + i) % kPages]) + " 0 R /Fit]"
                      : "/A << /S /URI /URI (http://example.com/" + std::to_string(i) + ") >>";
            annots += std::to_string(pdf.add("<< /Type /Annot /Subtype /Link " + rect +
                                             " /BS << /W 1 >> /C [0 0 1] " + action + " >>")) +
                      " 0 R ";
        }
        pdf.set(pages[p], "<< /Type /Page /Parent " + std::to_string(tree) +
                              " 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
        kids += std::to_string(pages[p]) + " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    // The tree can be set only now, when the loop has collected every page in kids.
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    return pdf.finish(catalog);
}

// Copies the bytes into a shared buffer, so a caller may pass a temporary, as the map benchmark
// does.
cos::Document open(const std::vector<std::uint8_t>& bytes) {
    return *cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                               cos::OpenCredentials::password(), cos::kFullDecodeLimit);
}

// One file for both link readers, built on first use and before either timed loop.
const std::vector<std::uint8_t>& links_file() {
    static const std::vector<std::uint8_t> bytes = many_links();
    return bytes;
}

void BM_ReadLinks(benchmark::State& state) {
    const cos::Document document = open(links_file());
    for (auto _ : state) {
        const auto links = annot::read_links(document);
        // A reader that drops links fails the benchmark instead of appearing faster.
        if (links.size() != std::size_t{kPages} * kLinksPerPage) state.SkipWithError("lost links");
        benchmark::DoNotOptimize(links.data());
    }
}
BENCHMARK(BM_ReadLinks)->Unit(benchmark::kMillisecond);

// MuPDF loads every page and its links, resolving each page destination.
void BM_MupdfLoadLinks(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = links_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    for (auto _ : state) {
        std::size_t count = 0;
        for (int p = 0; p < kPages; ++p) {
            fz_page* page = fz_load_page(ctx, doc, p);
            fz_link* links = fz_load_links(ctx, page);
            for (fz_link* l = links; l; l = l->next) ++count;
            // Dropping the head releases the whole chain, which is why the loop walks with its own
            // pointer and leaves links at the start.
            fz_drop_link(ctx, links);
            fz_drop_page(ctx, page);
        }
        if (count != std::size_t{kPages} * kLinksPerPage) state.SkipWithError("lost links");
    }
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfLoadLinks)->Unit(benchmark::kMillisecond);

// The text is decoded once, before the loop, so only the search is timed. The rate counts UTF-8
// bytes; both callers pass plain ASCII, where that equals the number of code points.
void search(benchmark::State& state, const std::string& utf8) {
    const std::vector<char32_t> text = base::code_points(utf8);
    for (auto _ : state) benchmark::DoNotOptimize(annot::find_web_addresses(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * utf8.size()));
}

void BM_FindWebAddressesInProse(benchmark::State& state) {
    std::string text;
    while (text.size() < (1 << 20)) {
        text +=
            "The drawings are at www.example.com/plans and questions go to office@example.org; "
            "see also https://tessolan.test/a?b=c for the schedule, page ";
        // The number is the text's length so far, which makes each sentence differ: the first ends
        // in 142, the second in 289.
        text += std::to_string(text.size()) + ".\n";
    }
    search(state, text);
}
BENCHMARK(BM_FindWebAddressesInProse)->Unit(benchmark::kMillisecond);

// One unbroken run with a possible address start every 7 characters, about 150,000 in all. A
// search that read on to the end from each start would take quadratic time here.
void BM_FindWebAddressesInRepeatedPrefixes(benchmark::State& state) {
    std::string text;
    while (text.size() < (1 << 20)) text += "http://";
    search(state, text);
}
BENCHMARK(BM_FindWebAddressesInRepeatedPrefixes)->Unit(benchmark::kMillisecond);

// A street map: 4,000 short lines, 1,000 filled blocks and 500 curves, within
// the extraction limits.
std::vector<std::uint8_t> map_page() {
    std::string content = "0.5 w ";
    for (int i = 0; i < 4000; ++i) {
        // The pair of remainders repeats only after 7,800 steps, so all 4,000 lines start at
        // different points. The largest ends, 599 + 9 and 779 + 4, still lie on the 612 by 792
        // page.
        const int x = (i * 37) % 600, y = (i * 53) % 780;
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 9) +
                   " " + std::to_string(y + 4) + " l S ";
    }
    for (int i = 0; i < 1000; ++i) {
        content +=
            std::to_string((i * 29) % 590) + " " + std::to_string((i * 41) % 770) + " 8 6 re f ";
    }
    for (int i = 0; i < 500; ++i) {
        // Each curve is an arch 40 wide: for i = 1 it starts at 31 43, has control points 41 73
        // and 61 73, and ends at 71 43.
        const int x = (i * 31) % 560, y = (i * 43) % 740;
        content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 10) +
                   " " + std::to_string(y + 30) + " " + std::to_string(x + 30) + " " +
                   std::to_string(y + 30) + " " + std::to_string(x + 40) + " " + std::to_string(y) +
                   " c S ";
    }
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 612 792]";
    page.content = content;
    return render::fixtures::make_pdf({page});
}

void BM_SnapGeometryOfAMap(benchmark::State& state) {
    const cos::Document document = open(map_page());
    for (auto _ : state) {
        auto geometry = measure::snap_geometry(document, 0);
        // A truncated result would time only part of the map, so it counts as a failure.
        if (!geometry || geometry->truncated) state.SkipWithError("map not read whole");
        benchmark::DoNotOptimize(geometry->segments.data());
    }
}
BENCHMARK(BM_SnapGeometryOfAMap)->Unit(benchmark::kMillisecond);

void BM_MupdfRunMapIntoBbox(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = map_page();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_buffer* buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
    fz_stream* stream = fz_open_buffer(ctx, buffer);
    fz_document* doc = fz_open_document_with_stream(ctx, "application/pdf", stream);
    for (auto _ : state) {
        fz_page* page = fz_load_page(ctx, doc, 0);
        // The device writes through this pointer, so the box must outlive it; it starts empty in
        // each round, so nothing carries over.
        fz_rect box = fz_empty_rect;
        fz_device* device = fz_new_bbox_device(ctx, &box);
        fz_run_page(ctx, page, device, fz_identity, nullptr);
        // Closing comes before dropping, so that the device can finish any pending work.
        fz_close_device(ctx, device);
        fz_drop_device(ctx, device);
        fz_drop_page(ctx, page);
        benchmark::DoNotOptimize(box);
    }
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    fz_drop_buffer(ctx, buffer);
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfRunMapIntoBbox)->Unit(benchmark::kMillisecond);

void BM_ListMeasurementsSharingOneArray(benchmark::State& state) {
    std::string vertices = "[";
    // A zigzag of 2,046 points between y = 0 and y = 1; the two points added after it, at y = 10,
    // close the outline from above and bring the array to 2,048 vertices.
    for (int i = 0; i < 2046; ++i)
        vertices += std::to_string(i) + " " + std::to_string(i % 2) + " ";
    vertices += "2045 10 0 10]";
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int array = pdf.add(vertices);
    const int annot = pdf.add(
        "<< /Subtype /Polygon /IT /PolygonDimension /Vertices " + std::to_string(array) +
        " 0 R /Measure << /X [<< /U (m) /C 1 >>] /D [<< /U (m) /C 1 >>] /A [<< /U (m2) /C 1 >>] "
        ">> >>");
    std::string annots;
    // The page lists the same annotation 100,000 times. The file holds the vertices once, but the
    // listing meets them through every entry.
    for (int i = 0; i < 100'000; ++i) annots += std::to_string(annot) + " 0 R ";
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const cos::Document document = open(pdf.finish(catalog));
    for (auto _ : state) {
        const measure::MeasurementList list = measure::list_measurements(document);
        // Each entry must count as its own measurement; a list that merged the repeats would fail
        // here.
        if (list.measurements.size() != 100'000) state.SkipWithError("lost measurements");
        benchmark::DoNotOptimize(list.measurements.data());
    }
}
BENCHMARK(BM_ListMeasurementsSharingOneArray)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, which runs the benchmarks registered by every file linked into the program, so a
// program can hold only one such line.
BENCHMARK_MAIN();
