// The cost of one short script run through a script session, against the
// floor every JavaScript run pays: a bare Duktape heap made, run and dropped.
// Each run of the session builds a fresh heap with the host objects over the
// form, so a session run should cost at most twice the bare heap.
#include <benchmark/benchmark.h>

#include <chrono>

#include "duktape.h"
#include "js/script_session.hpp"

namespace {

using namespace ts::js;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 1000;

ScriptNode small_form() {
    ScriptNode total;
    total.name = "total";
    total.kind = 2;
    total.som_path = "form1.total[0]";
    total.value = "10";
    total.numeric = true;
    ScriptNode root;
    root.name = "form1";
    root.som_path = "form1";
    root.children = {total};
    return root;
}

ScriptRunRequest one_line(const char* source, bool formcalc) {
    ScriptRunRequest r;
    r.root = small_form();
    r.source = source;
    r.event_name = "calculate";
    r.this_path = "form1.total[0]";
    r.time_limit = {1, 0};
    r.loop_limit = 100'000;
    r.depth_limit = 64;
    r.formcalc = formcalc;
    return r;
}

double micros_per_run(Clock::duration total) {
    return std::chrono::duration<double, std::micro>(total).count() / kRuns;
}

template <typename F>
Clock::duration time_runs(F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < kRuns; ++i) f();
    return Clock::now() - start;
}

void BM_ScriptRunsAgainstBareHeap(benchmark::State& state) {
    for (auto _ : state) {
        const auto bare = time_runs([] {
            duk_context* ctx = duk_create_heap_default();
            duk_peval_string(ctx, "1 + 1");
            benchmark::DoNotOptimize(duk_get_number(ctx, -1));
            duk_destroy_heap(ctx);
        });
        ScriptSession session({"Bench", 0, 1});
        // The thread's start and warm-up are not a run's cost.
        (void)run_script_session(session, one_line("0", false));
        bool ok = true;
        const auto javascript = time_runs([&] {
            ok &= run_script_session(session, one_line("total.rawValue + 1", false)).result_text ==
                  "11";
        });
        const auto formcalc = time_runs([&] {
            ok &= run_script_session(session, one_line("total + 1", true)).result_text == "11";
        });
        if (!ok) state.SkipWithError("a run did not answer 11");
        state.counters["bare_heap_us"] = micros_per_run(bare);
        state.counters["javascript_us"] = micros_per_run(javascript);
        state.counters["formcalc_us"] = micros_per_run(formcalc);
        state.counters["javascript_per_bare"] = micros_per_run(javascript) / micros_per_run(bare);
        state.counters["formcalc_per_bare"] = micros_per_run(formcalc) / micros_per_run(bare);
    }
}
BENCHMARK(BM_ScriptRunsAgainstBareHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
