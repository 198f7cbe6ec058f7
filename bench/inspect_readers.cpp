// Two readers of the properties pass on large inputs: the outline of 10,000
// bookmarks beside MuPDF's fz_load_outline of the same file (both open the
// file afresh each time), and the labels of 100,000 pages in 10,000 ranges
// (the source opened outside the timing).
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "inspect/bookmark_outline.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/page_labels.hpp"
#include "inspect/reader_source.hpp"

namespace {

using namespace ts;

// Builds a bookmark file and a page label file in memory, once each, and times how long the
// readers take to get the data out. The outline benchmarks open the same file through LayerSource,
// ReaderSource and MuPDF; the first two share read_outline, which checks the number of bookmarks
// found. The label benchmark pauses the timer while it opens its file, so that read_page_labels is
// what it measures. A wrong result from the inspection readers is reported through SkipWithError,
// so a reader that drops data cannot pass for a fast one.
cos::SharedBytes shared(const std::string& file) {
    return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
}

// 100 chapters of 99 sections each, on 10 pages; every bookmark has a title
// and an explicit destination.
const std::string& outline_file() {
    static const std::string file = [] {
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>");
        std::string kids;
        for (std::uint32_t p = 0; p < 10; ++p) {
            kids += fmt::format("{} 0 R ", 10 + p);
            pdf.object(10 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
        }
        pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count 10 >>", kids));
        constexpr std::uint32_t kChapters = 100;
        constexpr std::uint32_t kSections = 99;
        // A chapter takes one object number and its 99 sections the numbers right after it:
        // chapter 1 is object 200, its sections are 201 to 299, and chapter 2 is 300. Starting at
        // 100 keeps them clear of the pages, which are 10 to 19.
        const auto chapter = [](std::uint32_t c) { return 100 + c * (kSections + 1); };
        // Every link of both chains is written, so that MuPDF repairs nothing.
        pdf.object(3, fmt::format("<< /Type /Outlines /First {} 0 R /Last {} 0 R >>", chapter(0),
                                  chapter(kChapters - 1)));
        for (std::uint32_t c = 0; c < kChapters; ++c) {
            const std::uint32_t n = chapter(c);
            // The last chapter gets no /Next and the first no /Prev, which is how the chain ends
            // on either side; the sections below follow the same pattern.
            std::string next = c + 1 < kChapters ? fmt::format("/Next {} 0 R", chapter(c + 1)) : "";
            if (c > 0) next += fmt::format(" /Prev {} 0 R", chapter(c - 1));
            // The destinations cycle through the ten pages: c = 23 is titled "Chapter 24" and
            // points to object 13.
            pdf.object(n, fmt::format("<< /Title (Chapter {}) /Parent 3 0 R {} /First {} 0 R "
                                      "/Last {} 0 R /Count {} /Dest [{} 0 R /XYZ 0 792 0] >>",
                                      c + 1, next, n + 1, n + kSections, kSections, 10 + c % 10));
            for (std::uint32_t s = 1; s <= kSections; ++s) {
                std::string sibling = s < kSections ? fmt::format("/Next {} 0 R", n + s + 1) : "";
                if (s > 1) sibling += fmt::format(" /Prev {} 0 R", n + s - 1);
                pdf.object(n + s, fmt::format("<< /Title (Section {}.{}) /Parent {} 0 R {} "
                                              "/Dest [{} 0 R /Fit] >>",
                                              c + 1, s, n, sibling, 10 + s % 10));
            }
        }
        // /Size is one more than the highest object number. The last section is 100 + 99 * 100 +
        // 99 = 10,099, and chapter(100) gives 10,100.
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", chapter(kChapters))));
        return pdf.str();
    }();
    return file;
}

// Counts the nodes at this level and then recurses into their children: 100 chapters plus 100 * 99
// sections make the 10,000 that read_outline expects.
std::size_t count(const std::vector<inspect::OutlineNode>& nodes) {
    std::size_t n = nodes.size();
    for (const auto& node : nodes) n += count(node.children);
    return n;
}

// The context is built here too, so its cost is part of both outline timings.
void read_outline(benchmark::State& state, inspect::InspectSource& source) {
    inspect::InspectContext context = inspect::build_inspect_context(source);
    inspect::StructureSummary summary;
    inspect::read_bookmark_outline(context, *source.catalog(), summary);
    if (count(summary.outline) != 10'000) state.SkipWithError("wrong bookmark count");
}

void BM_OutlineLayerSource(benchmark::State& state) {
    for (auto _ : state) {
        auto document = cos::load_document(shared(outline_file()), cos::OpenCredentials::password(),
                                           268'435'456);
        // The document is moved into the source and cannot be used again, so an iteration has to
        // load its own.
        auto source = inspect::LayerSource::make(std::move(*document));
        read_outline(state, **source);
    }
}
BENCHMARK(BM_OutlineLayerSource)->Unit(benchmark::kMillisecond);

void BM_OutlineReaderSource(benchmark::State& state) {
    for (auto _ : state) {
        auto source = inspect::ReaderSource::load(shared(outline_file()), std::nullopt);
        read_outline(state, **source);
    }
}
BENCHMARK(BM_OutlineReaderSource)->Unit(benchmark::kMillisecond);

void BM_OutlineMupdf(benchmark::State& state) {
    // One context serves the whole run, and just the document is opened again per iteration. It
    // must outlive whatever was made with it, so it is dropped last.
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // An empty callback keeps warnings from being printed, which would otherwise add output to the
    // timing.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    const std::string& file = outline_file();
    for (auto _ : state) {
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_outline* outline = fz_load_outline(ctx, &doc->super);
        benchmark::DoNotOptimize(outline);
        fz_drop_outline(ctx, outline);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_OutlineMupdf)->Unit(benchmark::kMillisecond);

// 10,000 ranges of 10 pages each, in decimal, roman and letters with prefixes.
const std::string& labels_file() {
    static const std::string file = [] {
        std::string nums;
        const char* styles[] = {"/D", "/r", "/A"};
        // Range r starts at page r * 10. For r = 4 that is page 40 with style /r, prefix "P4-" and
        // start 5, so the page is labelled "P4-v". For r = 0 the first label is "P0-1", the one
        // the benchmark checks.
        for (int r = 0; r < 10'000; ++r)
            nums += fmt::format("{} << /S {} /P (P{}-) /St {} >> ", r * 10, styles[r % 3], r,
                                r % 100 + 1);
        cos::testing::PdfBuilder pdf;
        pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 3 0 R >>");
        pdf.object(2, "<< /Type /Pages /Kids [] >>");
        pdf.object(3, fmt::format("<< /Nums [{}] >>", nums));
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4 /Root 1 0 R"));
        return pdf.str();
    }();
    return file;
}

void BM_PageLabels100000Pages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto document = cos::load_document(shared(labels_file()), cos::OpenCredentials::password(),
                                           268'435'456);
        auto source = inspect::LayerSource::make(std::move(*document));
        inspect::InspectContext context = inspect::build_inspect_context(**source);
        inspect::StructureSummary summary;
        // The file's page tree is empty, so the page entries to be labelled are made here: 10,000
        // ranges of 10 pages cover indexes 0 to 99,999.
        summary.pages.resize(100'000);
        state.ResumeTiming();
        inspect::read_page_labels(context, *(*source)->catalog(), summary);
        if (summary.pages[0].label != "P0-1" || !summary.warnings.empty())
            state.SkipWithError("wrong labels");
    }
}
BENCHMARK(BM_PageLabels100000Pages)->Unit(benchmark::kMillisecond);

}  // namespace
