// Opening large files: the lazy cross-reference index of a million objects
// (classic table and compressed stream), lookups in it, object loads, and
// the repair scan.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <random>
#include <string>

#include "cos/open.hpp"
#include "cos/xref.hpp"
#include "filters/flate.hpp"

namespace {

using namespace ts::cos;

constexpr std::uint32_t kObjects = 1'000'000;

// Objects 1 (catalog), 2 (empty page tree) and 3..kObjects small dictionaries;
// the offsets of every object.
std::string objects_part(std::vector<std::uint64_t>& offsets) {
    std::string out = "%PDF-1.7\n";
    // One slot more than there are objects, so that an object's number is its index; slot 0 stays
    // 0 and whatever the caller's vector held is replaced.
    offsets.assign(kObjects + 1, 0);
    for (std::uint32_t n = 1; n <= kObjects; ++n) {
        // Taken before the object is appended, so it is the position of the object's first byte.
        // The header is 9 bytes, so object 1 is at 9; its text is 49 bytes, so object 2 is at 58.
        offsets[n] = out.size();
        if (n == 1) {
            out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        } else if (n == 2) {
            out += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
        } else {
            out += fmt::format("{} 0 obj\n<< /N {} >>\nendobj\n", n, n);
        }
    }
    return out;
}

// Built on the first call and kept, so the runs the library repeats to settle its iteration count
// share one file. The callers fetch it before their timed loops.
const std::string& table_file() {
    static const std::string file = [] {
        std::vector<std::uint64_t> offsets;
        std::string out = objects_part(offsets);
        std::uint64_t xref = out.size();
        // Each entry is exactly 20 bytes with its line end (10 digits, a space, 5 digits, a space,
        // a letter, CR LF), so a reader can reach entry n by arithmetic. Object 0 heads the free
        // list and is counted, hence kObjects + 1.
        out += fmt::format("xref\n0 {}\n0000000000 65535 f\r\n", kObjects + 1);
        for (std::uint32_t n = 1; n <= kObjects; ++n) out += fmt::format("{:010} 00000 n\r\n", offsets[n]);
        out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", kObjects + 1, xref);
        return out;
    }();
    return file;
}

const std::string& stream_file() {
    static const std::string file = [] {
        std::vector<std::uint64_t> offsets;
        std::string out = objects_part(offsets);
        ts::filters::Bytes rows;
        // Six bytes a row, matching /W [1 4 1]. The rows are object 0, the kObjects objects and
        // the cross-reference stream itself, which makes kObjects + 2.
        rows.reserve((kObjects + 2) * 6);
        auto row = [&](std::uint8_t type, std::uint64_t f2, std::uint8_t f3) {
            rows.push_back(type);
            // The offset goes out highest byte first: 300 becomes 0, 0, 1, 44. Four bytes are
            // enough, as the objects take roughly 36 bytes each, some 36 MB in all.
            for (int b = 3; b >= 0; --b) rows.push_back(static_cast<std::uint8_t>(f2 >> (8 * b)));
            rows.push_back(f3);
        };
        row(0, 0, 255);
        for (std::uint32_t n = 1; n <= kObjects; ++n) row(1, offsets[n], 0);
        std::uint64_t xref = out.size();
        // The stream is itself an object, number kObjects + 1, so it lists its own position. This
        // row has to be added before the rows are packed, and the packing has to come before the
        // dictionary, which states the packed length.
        row(1, xref, 0);
        auto packed = ts::filters::flate_encode(rows);
        out += fmt::format("{} 0 obj\n<< /Type /XRef /W [1 4 1] /Size {} /Root 1 0 R /Filter /FlateDecode /Length {} >>\nstream\n",
                           kObjects + 1, kObjects + 2, packed.size());
        out.append(packed.begin(), packed.end());
        out += fmt::format("\nendstream\nendobj\nstartxref\n{}\n%%EOF\n", xref);
        return out;
    }();
    return file;
}

SharedBytes shared(const std::string& file) { return share_bytes(Bytes(file.begin(), file.end())); }

// A failed open makes `value()` throw, so a broken test file stops the run instead of being timed.
Document open(const SharedBytes& bytes) {
    return load_document(bytes, OpenCredentials::password(), kFullDecodeLimit).value();
}

// Bytes the index itself holds (stream rows included).
std::uint64_t index_bytes(const XrefIndex& index) {
    // A map is counted by its items, sections by their subsections plus the row bytes where a
    // section has any. Sizes are counted, not spare capacity.
    if (const auto* map = std::get_if<XrefMap>(&index)) return map->size() * sizeof(XrefMap::Item);
    std::uint64_t total = 0;
    for (const XrefSection& section : std::get<XrefSections>(index).sections) {
        total += section.primary.subsections.size() * sizeof(XrefSubsection);
        if (section.primary.data) total += section.primary.data->size();
    }
    return total;
}

void open_million(benchmark::State& state, const std::string& file) {
    SharedBytes bytes = shared(file);
    for (auto _ : state) {
        Document document = open(bytes);
        benchmark::DoNotOptimize(document);
    }
    // The loop's documents are gone by now, so one more is opened, untimed, to read the counters
    // from. "lazy" is 1 when the index is held as sections and 0 when it is a full map.
    Document document = open(bytes);
    state.counters["lazy"] = std::holds_alternative<XrefSections>(*document.xref_index);
    state.counters["index_bytes"] = static_cast<double>(index_bytes(*document.xref_index));
    state.counters["file_MB"] = static_cast<double>(bytes->size()) / 1e6;
}

void BM_OpenMillionObjectTable(benchmark::State& state) { open_million(state, table_file()); }
void BM_OpenMillionObjectStream(benchmark::State& state) { open_million(state, stream_file()); }

void lookups(benchmark::State& state, const std::string& file) {
    SharedBytes bytes = shared(file);
    Document document = open(bytes);
    // The fixed seed gives the table and the stream the same sequence of object numbers, so their
    // times can be compared. Drawing each number is part of the timed work.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> number(1, kObjects);
    for (auto _ : state) {
        benchmark::DoNotOptimize(xref_entry(*document.xref_index, number(random), *bytes));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_XrefEntryTable(benchmark::State& state) { lookups(state, table_file()); }
void BM_XrefEntryStream(benchmark::State& state) { lookups(state, stream_file()); }

void BM_LoadObjectUncached(benchmark::State& state) {
    SharedBytes bytes = shared(table_file());
    Document document = open(bytes);
    std::uint32_t n = 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(load_object(document, n));
        // Wraps back to 3, passing over the catalog and page tree, so every load meets the same
        // small kind of dictionary and a number returns only after 999,998 loads.
        n = n == kObjects ? 3 : n + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RepairHundredThousandObjects(benchmark::State& state) {
    std::vector<std::uint64_t> offsets;
    // All the objects are made although a tenth are used: offsets[100,001] is where the next
    // object starts, so cutting there ends the text just after object 100,000's "endobj" line.
    std::string objects = objects_part(offsets);
    // The first 100,000 objects without any cross-reference data.
    SharedBytes bytes = shared(objects.substr(0, offsets[100'001]));
    for (auto _ : state) {
        Document document = open(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes->size()));
}

BENCHMARK(BM_OpenMillionObjectTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMillionObjectStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XrefEntryTable);
BENCHMARK(BM_XrefEntryStream);
BENCHMARK(BM_LoadObjectUncached);
BENCHMARK(BM_RepairHundredThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
