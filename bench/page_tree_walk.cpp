// Milliseconds to open a document for drawing and settle its page count,
// which walks the whole page tree once: a flat and a ten-way tree of 10,000
// pages, which MuPDF looks up as they are, and two trees it would misread
// and is given a flat copy of (1,000 levels deep; one page listed 200,000
// times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render_document.hpp"
#include "render/testing/pdf_builder.hpp"

namespace {

using ts::render::fixtures::PdfBuilder;

std::string ref(int n) { return std::to_string(n) + " 0 R"; }

// Writes `count` pages under `node` (reserved), in nodes of `fanout` kids.
void subtree(PdfBuilder& pdf, int node, int parent, int count, int fanout) {
    std::string kids;
    if (count <= fanout) {
        for (int i = 0; i < count; ++i)
            kids += ref(pdf.add("<< /Type /Page /Parent " + ref(node) + " >>")) + " ";
    } else {
        const int per = (count + fanout - 1) / fanout;
        for (int left = count; left > 0; left -= per) {
            const int child = pdf.reserve();
            subtree(pdf, child, node, std::min(per, left), fanout);
            kids += ref(child) + " ";
        }
    }
    const std::string own = parent ? " /Parent " + ref(parent) : " /MediaBox [0 0 612 792]";
    pdf.set(node, "<< /Type /Pages" + own + " /Kids [" + kids + "] /Count " +
                      std::to_string(count) + " >>");
}

std::vector<std::uint8_t> tree_of(int fanout) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int root = pdf.reserve();
    subtree(pdf, root, 0, 10'000, fanout);
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(root) + " >>");
    return pdf.finish(catalog);
}

std::vector<std::uint8_t> same_kid() {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int root = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + ref(root) + " >>");
    std::string kids;
    for (int i = 0; i < 200'000; ++i) kids += ref(page) + " ";
    pdf.set(root, "<< /Type /Pages /MediaBox [0 0 612 792] /Kids [" + kids + "] /Count 200000 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(root) + " >>");
    return pdf.finish(catalog);
}

const ts::render::DocumentBytes& shape(int index) {
    static const std::vector<ts::render::DocumentBytes> shapes = [] {
        std::vector<ts::render::DocumentBytes> all;
        for (auto bytes :
             {tree_of(10'000), tree_of(10),
              ts::render::fixtures::deep_page_tree(1'000, 3, "/MediaBox [0 0 612 792]"),
              same_kid()})
            all.push_back(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
        return all;
    }();
    return shapes[static_cast<std::size_t>(index)];
}

void BM_OpenAndCountPages(benchmark::State& state) {
    const ts::render::DocumentBytes& bytes = shape(static_cast<int>(state.range(0)));
    std::uint64_t pages = 0;
    for (auto _ : state) {
        auto document = ts::render::open_render_document(bytes, nullptr);
        if (!document) {
            state.SkipWithError("the document did not open");
            return;
        }
        pages = document->page_count();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_OpenAndCountPages)
    ->ArgName("flat_tenway_deep_samekid")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
