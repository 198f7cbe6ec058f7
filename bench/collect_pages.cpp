// Page lists of trees whose pages inherit one large direct /Resources (a
// 100,000-name array): the most heap memory `collect_pages` holds at once,
// reported beside the file's size, must stay proportional to the file.
// Organize's page list and its flat rewrite of the tree run on the same
// files beside qpdf's page list (QPDF::getAllPages, walked again each time).
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <qpdf/QPDF.hh>

#include <string>

#include "base/testing/heap_meter.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "organize/page_refs.hpp"

namespace {

using namespace ts::cos;

constexpr double kMiB = 1024.0 * 1024.0;

// Pages 3.. under node 2, which holds the large /Resources; no cross-reference
// data, so opening repairs.
SharedBytes inheriting_file(std::int64_t pages) {
    std::string out =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages "
        "/Kids [";
    for (std::int64_t n = 3; n < pages + 3; ++n) out += fmt::format("{} 0 R ", n);
    out += fmt::format("] /Count {} /Resources << /Names [", pages);
    for (int i = 0; i < 100'000; ++i) out += "/N ";
    out += "] >> >>\nendobj\n";
    for (std::int64_t n = 3; n < pages + 3; ++n) {
        out += fmt::format("{} 0 obj\n<< /Type /Page /Parent 2 0 R >>\nendobj\n", n);
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return share_bytes(Bytes(out.begin(), out.end()));
}

void BM_CollectPagesInheritingLargeResources(benchmark::State& state) {
    SharedBytes bytes = inheriting_file(state.range(0));
    Document document = load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
    ts::base::testing::HeapMeter meter;
    for (auto _ : state) {
        std::vector<PageEntry> pages = collect_pages(document);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["file_MiB"] = static_cast<double>(bytes->size()) / kMiB;
    state.counters["peak_heap_MiB"] = static_cast<double>(meter.peak()) / kMiB;
}

BENCHMARK(BM_CollectPagesInheritingLargeResources)
    ->Arg(200)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_CollectPageRefs(benchmark::State& state) {
    SharedBytes bytes = inheriting_file(state.range(0));
    Document document = load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
    ts::base::testing::HeapMeter meter;
    for (auto _ : state) {
        auto pages = ts::organize::collect_page_refs(document);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["file_MiB"] = static_cast<double>(bytes->size()) / kMiB;
    state.counters["peak_heap_MiB"] = static_cast<double>(meter.peak()) / kMiB;
}

// The page list and its rewrite as one flat tree, the large /Resources
// pushed down as one shared object, on a fresh copy each time.
void BM_WritePageTree(benchmark::State& state) {
    SharedBytes bytes = inheriting_file(state.range(0));
    const Document original =
        load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
    ts::base::testing::HeapMeter meter;
    for (auto _ : state) {
        Document document = copy_document(original);
        auto pages = ts::organize::collect_page_refs(document);
        if (!pages || !ts::organize::write_page_tree(document, *pages)) {
            state.SkipWithError("write_page_tree failed");
            break;
        }
        benchmark::DoNotOptimize(document);
    }
    state.counters["file_MiB"] = static_cast<double>(bytes->size()) / kMiB;
    state.counters["peak_heap_MiB"] = static_cast<double>(meter.peak()) / kMiB;
}

void BM_QpdfGetAllPages(benchmark::State& state) {
    SharedBytes bytes = inheriting_file(state.range(0));
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("bench.pdf", reinterpret_cast<const char*>(bytes->data()),
                          bytes->size());
    for (auto _ : state) {
        pdf.updateAllPagesCache();
        benchmark::DoNotOptimize(pdf.getAllPages().size());
    }
}

BENCHMARK(BM_CollectPageRefs)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePageTree)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QpdfGetAllPages)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
