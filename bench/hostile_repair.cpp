// Damaged files whose every object fails to parse, opened by repair and then
// loaded object by object, at three sizes: the cost must grow linearly with
// the file. Also the look-up of objects whose cross-reference entry names the
// wrong position in their object stream.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "cos/xref.hpp"

namespace {

using namespace ts::cos;

constexpr std::string_view kHead =
    "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";

// A file without cross-reference data: the catalog, then `count` objects made
// from `body`, none of which ends.
SharedBytes hostile_file(std::string_view body, std::int64_t count) {
    std::string out(kHead);
    for (std::int64_t n = 3; n < count + 3; ++n) out += fmt::format("{} 0 obj {}\n", n, body);
    return share_bytes(Bytes(out.begin(), out.end()));
}

void open_and_load_all(benchmark::State& state, std::string_view body) {
    const std::int64_t count = state.range(0);
    SharedBytes bytes = hostile_file(body, count);
    for (auto _ : state) {
        Document document =
            load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
        for (std::int64_t n = 3; n < count + 3; ++n) {
            benchmark::DoNotOptimize(get_object(document, static_cast<std::uint32_t>(n)));
        }
    }
    state.counters["file_MB"] = static_cast<double>(bytes->size()) / 1e6;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes->size()));
}

void BM_RepairUnterminatedDictionaries(benchmark::State& state) {
    open_and_load_all(state, "<</A 1");
}
void BM_RepairStreamsWithoutEndstream(benchmark::State& state) {
    open_and_load_all(state, "<</Length 99>> stream\nabc");
}
void BM_RepairUnterminatedStrings(benchmark::State& state) { open_and_load_all(state, "(abc"); }

// One object stream holding `count` objects; every cross-reference entry says
// position 0, so each load falls back to finding its number in the stream.
void BM_CompressedFallback(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    std::string header;
    std::string bodies;
    for (std::uint32_t k = 0; k < count; ++k) {
        header += fmt::format("{} {} ", k + 10, bodies.size());
        bodies += fmt::format("{} ", k);
    }
    std::string out(kHead);
    out += fmt::format("3 0 obj\n<< /Type /ObjStm /N {} /First {} /Length {} >>\nstream\n", count,
                       header.size(), header.size() + bodies.size());
    out += header + bodies + "\nendstream\nendobj\n";
    SharedBytes bytes = share_bytes(Bytes(out.begin(), out.end()));
    Document document = load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
    std::vector<XrefMap::Item> items;
    items.push_back(XrefMap::Item::of(3, XrefEntry::in_use(kHead.size(), 0)));
    for (std::uint32_t k = 0; k < count; ++k) {
        items.push_back(XrefMap::Item::of(k + 10, XrefEntry::compressed(3, 0)));
    }
    document.xref_index = std::make_shared<const XrefIndex>(XrefMap(std::move(items)));
    for (auto _ : state) {
        document.object_cache->clear();
        for (std::uint32_t k = 0; k < count; ++k)
            benchmark::DoNotOptimize(load_object(document, k + 10));
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_RepairUnterminatedDictionaries)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairStreamsWithoutEndstream)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepairUnterminatedStrings)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompressedFallback)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

}  // namespace
