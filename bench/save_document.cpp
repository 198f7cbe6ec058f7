// Saving large documents: an incremental save of one changed object should
// cost about one copy of the file, and a full save of 100,000 objects should
// keep memory bounded (the walk keeps numbers, not objects). The most heap
// memory a save holds at once beyond what was live before it is reported
// beside the file's size.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "base/testing/heap_meter.hpp"
#include "cos/full_save.hpp"
#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/stream.hpp"

namespace {

using namespace ts::cos;

constexpr double kMiB = 1024.0 * 1024.0;

// `pages` pages, each with a content stream of about 1 KiB, a resource
// dictionary and an annotation: four objects per page.
const SharedBytes& large_file(int pages) {
    static std::map<int, SharedBytes> files;
    SharedBytes& file = files[pages];
    if (file) return file;
    Document document = new_document();
    Array kids;
    for (int i = 0; i < pages; ++i) {
        std::string content;
        for (int line = 0; content.size() < 1024; ++line) {
            content += "BT /F1 10 Tf 72 " + std::to_string(700 - line * 12) + " Td (Page " +
                       std::to_string(i) + " line " + std::to_string(line) + ") Tj ET\n";
        }
        Dictionary font;
        dict_set(font, "F1", Object::name("Helv"));
        Dictionary resources;
        dict_set(resources, "Font", Object(std::move(font)));
        Dictionary annot;
        dict_set(annot, "Type", Object::name("Annot"));
        dict_set(annot, "Subtype", Object::name("Text"));
        dict_set(annot, "Contents", Object::string("note " + std::to_string(i)));
        Dictionary page;
        dict_set(page, "Type", Object::name("Page"));
        dict_set(page, "Parent", Object(Reference{1, 0}));
        dict_set(
            page, "Contents",
            Object(Reference{
                add_object(document, Object(new_stream({}, Bytes(content.begin(), content.end())))),
                0}));
        dict_set(page, "Resources",
                 Object(Reference{add_object(document, std::move(resources)), 0}));
        dict_set(page, "Annots",
                 Object(Array{Object(Reference{add_object(document, std::move(annot)), 0})}));
        kids.push_back(Object(Reference{add_object(document, std::move(page)), 0}));
    }
    Dictionary tree = *get_object(document, 1)->as_dict();
    dict_set(tree, "Kids", Object(std::move(kids)));
    dict_set(tree, "Count", Object::integer(pages));
    set_object(document, 1, 0, std::move(tree));
    file = share_bytes(*save_document(document, {}));
    return file;
}

Document open(const SharedBytes& bytes) {
    return *load_document(bytes, OpenCredentials::password(), kFullDecodeLimit);
}

// Starts measuring; the result is the most memory held beyond the start.
std::size_t start_peak() {
    using namespace ts::base::testing;
    peak_heap_bytes.store(live_heap_bytes.load());
    return live_heap_bytes.load();
}

void report_file(benchmark::State& state, const Bytes& file, std::size_t live_before) {
    state.counters["file_MiB"] = static_cast<double>(file.size()) / kMiB;
    state.counters["peak_heap_MiB"] =
        static_cast<double>(ts::base::testing::peak_heap_bytes.load() - live_before) / kMiB;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

// The yardstick: one copy of the file's bytes.
void BM_CopyFileBytes(benchmark::State& state) {
    const SharedBytes& file = large_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Bytes copy(file->begin(), file->end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file->size()));
}
BENCHMARK(BM_CopyFileBytes)->Arg(25000)->Unit(benchmark::kMillisecond);

void BM_IncrementalSaveOneChange(benchmark::State& state) {
    const SharedBytes& file = large_file(static_cast<int>(state.range(0)));
    Document document = open(file);
    Dictionary info;
    dict_set(info, "Title", Object::string("changed"));
    set_object(document, 3, 0, std::move(info));
    const std::size_t before = start_peak();
    for (auto _ : state) {
        auto bytes = save_update(document, {});
        benchmark::DoNotOptimize(bytes->data());
    }
    report_file(state, *file, before);
}
BENCHMARK(BM_IncrementalSaveOneChange)->Arg(25000)->Unit(benchmark::kMillisecond);

// The first new object of an opened document reads every object once to
// find the numbers that dangling references name; later ones cost a lookup.
void BM_FirstNewObject(benchmark::State& state) {
    const SharedBytes& file = large_file(static_cast<int>(state.range(0)));
    const Document document = open(file);
    const std::size_t before = start_peak();
    for (auto _ : state) {
        Document copy = copy_document(document);
        copy.dangling_references.reset();
        benchmark::DoNotOptimize(add_object(copy, Object::integer(1)));
    }
    report_file(state, *file, before);
}
BENCHMARK(BM_FirstNewObject)->Arg(25000)->Unit(benchmark::kMillisecond);

// 25,000 pages make 100,002 objects.
void BM_FullSave(benchmark::State& state) {
    const SharedBytes& file = large_file(static_cast<int>(state.range(0)));
    Document document = open(file);
    const std::size_t before = start_peak();
    for (auto _ : state) {
        auto bytes = save_document(document,
                                   {.mod_date = {}, .id_seed = 0, .compress = state.range(1) != 0});
        benchmark::DoNotOptimize(bytes->data());
    }
    report_file(state, *file, before);
    state.counters["objects"] = static_cast<double>(object_numbers(document).size());
}
BENCHMARK(BM_FullSave)->Args({25000, 0})->Args({25000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
