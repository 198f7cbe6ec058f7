// lay_out_xfa_pages of a form of about 100 pages (40 tables of 50 rows and
// 5,000 fields, with data for every row) beside parse_xfa_template of the
// same form: laying the form out should cost at most twice parsing it.
#include <benchmark/benchmark.h>

#include "xfa/datasets.hpp"
#include "xfa/pagination.hpp"
#include "xfa/template_parser.hpp"
#include "xfa_large_form.hpp"

namespace {

using namespace ts;
using bench::large_data_text;
using bench::large_form_text;

void BM_LayOutXfaPages(benchmark::State& state) {
    const auto form = xfa::parse_xfa_template(large_form_text());
    const auto data = xfa::parse_xfa_datasets(large_data_text());
    if (!form || !data) {
        state.SkipWithError("the form did not parse");
        return;
    }
    for (auto _ : state) {
        auto laid = xfa::lay_out_xfa_pages(*form, &*data);
        if (!laid) {
            state.SkipWithError(laid.error().message().c_str());
            return;
        }
        state.counters["pages"] = static_cast<double>(laid->pages.size());
        state.counters["fields"] = static_cast<double>(laid->field_count);
        benchmark::DoNotOptimize(laid);
    }
}

void BM_ParseLargeTemplate(benchmark::State& state) {
    const std::string text = large_form_text();
    for (auto _ : state) {
        auto form = xfa::parse_xfa_template(text);
        benchmark::DoNotOptimize(form);
    }
}

BENCHMARK(BM_LayOutXfaPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLargeTemplate)->Unit(benchmark::kMillisecond);

}  // namespace
