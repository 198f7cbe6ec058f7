// build_script_nodes for a form of 20,000 fields with data for each, beside
// parse_xfa_template of the same form: building the tree a batch of scripts
// sees should cost no more than parsing the template once.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "xfa/datasets.hpp"
#include "xfa/script_tree.hpp"
#include "xfa/template_parser.hpp"

namespace {

using namespace ts;

// Shared by the template and the data. Both loops must run to the same count for each field to
// have a value.
constexpr int kFields = 20'000;

// Each field carries a caption, a default value and an exit script besides its name. Field 7, for
// example, has the default "default 7" and the script "this.rawValue = 7;".
std::string scripted_template_text() {
    std::string text =
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\" "
        "layout=\"tb\"><pageSet><pageArea name=\"p\"><contentArea w=\"8in\" h=\"10in\"/>"
        "</pageArea></pageSet><subform name=\"page\">";
    for (int i = 0; i < kFields; ++i) {
        text += fmt::format(
            "<field name=\"field{0}\" w=\"62mm\" h=\"9mm\"><ui><textEdit/></ui>"
            "<caption><value><text>Caption {0}</text></value></caption>"
            "<value><text>default {0}</text></value>"
            "<event activity=\"exit\"><script>this.rawValue = {0};</script></event></field>\n",
            i);
    }
    text += "</subform></subform></template>";
    return text;
}

// The nesting form1, page, field repeats the template's subform names, so each data element sits
// on the same path as its field. The values differ from the defaults: "value 7" against "default
// 7".
std::string field_data_text() {
    std::string text =
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
        "<page>";
    for (int i = 0; i < kFields; ++i) text += fmt::format("<field{0}>value {0}</field{0}>", i);
    text += "</page></form1></xfa:data></xfa:datasets>";
    return text;
}

void BM_BuildScriptNodes(benchmark::State& state) {
    const auto form = xfa::parse_xfa_template(scripted_template_text());
    const auto data = xfa::parse_xfa_datasets(field_data_text());
    // Both results are dereferenced below, so a failure of either ends the benchmark before its
    // loop.
    if (!form || !data) {
        state.SkipWithError("the form did not parse");
        return;
    }
    for (auto _ : state) {
        // The data goes in by address and outlives the loop. The tree is destroyed at the end of
        // each pass, within the measured time.
        xfa::ScriptTree tree = xfa::build_script_nodes(*form, &*data, {});
        benchmark::DoNotOptimize(tree);
    }
}

// The yardstick for BM_BuildScriptNodes: it parses the same text that benchmark parsed before its
// loop.
void BM_ParseScriptedTemplate(benchmark::State& state) {
    const std::string text = scripted_template_text();
    for (auto _ : state) {
        auto parsed = xfa::parse_xfa_template(text);
        benchmark::DoNotOptimize(parsed);
    }
}

}  // namespace

BENCHMARK(BM_BuildScriptNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseScriptedTemplate)->Unit(benchmark::kMillisecond);
