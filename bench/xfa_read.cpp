// parse_xfa_template of a 5 MB template with 20,000 fields and
// parse_xfa_datasets of 10 MB of data, each beside expat parsing the same
// text with no handlers. The template should stay within 3 times the bare
// parse, the datasets within 2 times. The XML reader's own share of each is
// measured beside them, and so is finding the template packet.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <fmt/format.h>

#include <string>

#include "xfa/datasets.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/xdp_packets.hpp"
#include "xfa/xml_reader.hpp"

namespace {

using namespace ts;

// Builds one well-formed packet as a string: the wrapper, a page set, then an inner subform
// holding 20,000 fields. The template benchmarks here call it, so their times refer to the same
// bytes.
std::string template_text() {
    std::string text =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><pageSet><pageArea name=\"p\"><contentArea w=\"8in\" h=\"10in\"/>"
        "</pageArea></pageSet><subform>";
    // The index runs through the field's name, caption and tooltip, which keeps the names
    // distinct, while the positions wrap: field 12345 gets x = 45mm (12345 % 100) and y = 95mm
    // (12345 % 250).
    for (int i = 0; i < 20'000; ++i) {
        text += fmt::format(
            "<field name=\"field{0}\" w=\"62mm\" h=\"9mm\" x=\"{1}mm\" y=\"{2}mm\"><ui><textEdit>"
            "<border><edge stroke=\"lowered\"/></border><margin topInset=\"1mm\"/></textEdit></ui>"
            "<font typeface=\"Arial\" size=\"10pt\"/><margin topInset=\"0.5mm\" "
            "bottomInset=\"0.5mm\"/><para vAlign=\"middle\"/><caption reserve=\"25mm\"><font "
            "typeface=\"Arial\"/><value><text>Caption of field {0}</text></value></caption>"
            "<value><text maxChars=\"40\"/></value><assist><toolTip>Tip {0}</toolTip></assist>"
            "</field>\n",
            i, i % 100, i % 250);
    }
    // The two subform end tags close the inner subform and form1, in that order. An unbalanced tag
    // would end the parse with an error.
    text += "</subform></subform></template></xdp:xdp>";
    return text;
}

std::string datasets_text() {
    std::string text =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>";
    // The bound is the text's size, not a row count. The loop ends with the first row that reaches
    // 10,000,000 bytes, so the text overshoots by less than one row plus the closing tags.
    for (int i = 0; text.size() < 10'000'000; ++i) {
        text += fmt::format(
            "<row><name>Name number {0} of the list of people</name><amount>{0}.25</amount>"
            "<note>A note of some length that a person wrote into the form, number {0}</note>"
            "</row>\n",
            i);
    }
    text += "</form1></xfa:data></xfa:datasets>";
    return text;
}

// The baseline for both texts. An expat parser that has taken its final buffer can't start another
// document without a reset, so each pass creates and frees its own, and that cost is part of the
// time. Namespace handling is on, with the byte 1 as separator between URI and local name.
void bare_parse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        XML_Parser parser = XML_ParserCreateNS("UTF-8", '\x01');
        // XML_Parse takes its length as an int, so a text must stay below 2 GB. XML_TRUE marks
        // this buffer as the last, which makes expat check that the document is complete.
        const XML_Status status =
            XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
        benchmark::DoNotOptimize(status);
        XML_ParserFree(parser);
    }
    // Total bytes over all iterations, from which the library reports bytes per second, comparable
    // between benchmarks of one text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseTemplate(benchmark::State& state) {
    const std::string text = template_text();
    for (auto _ : state) {
        // The result lives for one pass, so destroying the parsed template is timed along with
        // building it.
        auto parsed = xfa::parse_xfa_template(text);
        if (!parsed) state.SkipWithError("the template did not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The temporary string lives until bare_parse returns and is complete before the timed loop
// starts.
void BM_ExpatTemplate(benchmark::State& state) { bare_parse(state, template_text()); }

// The XML reader's share of the template parse.
void BM_ReadTemplateXml(benchmark::State& state) {
    const std::string text = template_text();
    for (auto _ : state) {
        // The node limit is the one declared for templates; the datasets reader below passes its
        // own.
        auto read = xfa::read_xml(text, xfa::kTemplateNodeLimit);
        benchmark::DoNotOptimize(read);
    }
}

void BM_ParseDatasets(benchmark::State& state) {
    const std::string text = datasets_text();
    for (auto _ : state) {
        auto parsed = xfa::parse_xfa_datasets(text);
        if (!parsed) state.SkipWithError("the datasets did not parse");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ExpatDatasets(benchmark::State& state) { bare_parse(state, datasets_text()); }

// The XML reader's share of the datasets parse.
void BM_ReadDatasetsXml(benchmark::State& state) {
    const std::string text = datasets_text();
    for (auto _ : state) {
        auto read = xfa::read_xml(text, xfa::kDatasetsNodeLimit);
        benchmark::DoNotOptimize(read);
    }
}

// Finding the template packet by its tags, the parse's first step: a small
// share of the parse.
void BM_FindTemplatePacket(benchmark::State& state) {
    const std::string text = template_text();
    for (auto _ : state) {
        // The packet fills nearly the whole text: its end tag comes after all 20,000 fields.
        auto packet = xfa::xdp_packet_text(text, "template");
        if (!packet) state.SkipWithError("no template packet");
        benchmark::DoNotOptimize(packet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_ParseTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTemplatePacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatTemplate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTemplateXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDatasets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatDatasets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDatasetsXml)->Unit(benchmark::kMillisecond);
