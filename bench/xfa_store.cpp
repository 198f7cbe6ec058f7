// store_datasets writing a batch of 10,000 changed values into a 10 MB
// datasets packet, beside expat parsing the same text with no handlers
// plus zlib compressing it. The store should stay within 2 times that.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <fmt/format.h>
#include <zlib.h>

#include <string>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/xml_edit.hpp"

namespace {

using namespace ts;

// The changed rows lie five apart, so the packet needs at least 9,999 * 5 + 1 = 49,996 rows. A row
// with a five-digit number takes 171 bytes, which gives about 58,000 rows in 10 MB. Raising this
// count or lengthening the rows can use up that margin.
constexpr int kValues = 10'000;

std::string packet_text() {
    std::string rows;
    for (int i = 0; rows.size() < 10'000'000; ++i) {
        rows += fmt::format(
            "<row><name>Name number {0} of the list of people</name><amount>{0}.25</amount>"
            "<note>A note of some length that a person wrote into the form, number {0}</note>"
            "</row>\n",
            i);
    }
    return xfa::new_datasets_packet("<form1>" + rows + "</form1>");
}

// Builds the smallest document that leads to the packet: trailer, catalog, AcroForm, XFA array,
// stream. Objects are added from the inside out, because each reference needs the number that
// add_object returned for its target.
cos::Document form_with(const std::string& packet) {
    cos::Document document = cos::new_document();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(packet.data()),
                                              packet.size());
    const std::uint32_t stream =
        cos::add_object(document, cos::Object(cos::new_flate_stream(cos::Dictionary{}, bytes)));
    cos::Dictionary form;
    // The XFA array alternates packet names and stream references; here it holds a single pair.
    cos::dict_set(form, "XFA",
                  cos::Object(cos::Array{cos::Object(cos::text_string_object("datasets")),
                                         cos::Object(cos::Reference{stream, 0})}));
    const std::uint32_t form_number = cos::add_object(document, cos::Object(std::move(form)));
    cos::Dictionary catalog;
    cos::dict_set(catalog, "Type", cos::Object::name("Catalog"));
    cos::dict_set(catalog, "AcroForm", cos::Object(cos::Reference{form_number, 0}));
    const std::uint32_t root = cos::add_object(document, cos::Object(std::move(catalog)));
    cos::dict_set(document.trailer, "Root", cos::Object(cos::Reference{root, 0}));
    return document;
}

// Puts all the changes into one batch. Value i targets the amount in row i * 5, so i = 9,999
// replaces "49995.25" in row 49,995 with "9999.50". The new text ends in .50 and the old in .25,
// so each value is a real change.
std::vector<xfa::DatasetsOp> changed_values() {
    xfa::DatasetsBatch batch;
    for (int i = 0; i < kValues; ++i) {
        batch.values.push_back(
            {fmt::format("row{}", i),
             {{"form1", 0}, {"row", static_cast<std::uint64_t>(i * 5)}, {"amount", 0}},
             fmt::format("{}.50", i),
             false});
    }
    return {std::move(batch)};
}

void BM_StoreBatch(benchmark::State& state) {
    const cos::Document base = form_with(packet_text());
    const std::vector<xfa::DatasetsOp> ops = changed_values();
    for (auto _ : state) {
        state.PauseTiming();
        // Storing modifies the document, so each pass needs an unmodified copy, or later passes
        // would meet values already changed. The copy is made with the timer paused and isn't
        // counted.
        cos::Document document = cos::copy_document(base);
        state.ResumeTiming();
        auto outcome = xfa::store_datasets(document, ops, std::nullopt);
        if (!outcome || !outcome->written) state.SkipWithError("the batch was not written");
        benchmark::DoNotOptimize(outcome);
    }
}

void BM_ExpatAndZlib(benchmark::State& state) {
    const std::string text = packet_text();
    // compressBound gives the largest size the compressed text can take, so one buffer serves
    // every pass and compress2 can't run out of room.
    std::vector<Bytef> out(compressBound(text.size()));
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreateNS("UTF-8", '\x01');
        const XML_Status status =
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
        // compress2 reads this as the buffer's capacity and overwrites it with the compressed
        // length. Without setting it again, the next pass would offer only the last result's
        // length.
        uLongf size = out.size();
        compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(size);
    }
}

}  // namespace

BENCHMARK(BM_StoreBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatAndZlib)->Unit(benchmark::kMillisecond);
