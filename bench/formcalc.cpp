// A runaway FormCalc loop spends the whole step budget; the same loop in
// JavaScript runs to its instruction budget. The FormCalc run must end well
// inside the 1 s limit of non-click events, so that the step budget, not the
// clock, stops it.
#include <benchmark/benchmark.h>

#include <chrono>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_parser.hpp"
#include "js/js_heap.hpp"

namespace {

using namespace ts::js;

// Runs the same endless counting loop in two script engines and checks that a budget ends it. The
// FormCalc side needs a form to run against, so a one-field tree is made into a host first; the
// JavaScript side needs only a heap. In both, the counter is read after the script has failed, and
// tells how many rounds the budget allowed.
ScriptNode small_form() {
    ScriptNode field;
    field.name = "total";
    field.kind = 2;
    field.som_path = "form1.total[0]";
    ScriptNode root;
    root.name = "form1";
    root.som_path = "form1";
    root.children.push_back(field);
    return root;
}

void BM_FormCalcRunawayLoop(benchmark::State& state) {
    const auto parsed = parse_formcalc("var i = 0\nwhile 1 do\n  i = i + 1\nendwhile");
    ScriptHost host = new_script_host(small_form(), "form1", {});
    for (auto _ : state) {
        FormCalcEvaluator ev;
        ev.run_host = &host;
        // The largest 64-bit value, so the loop count cannot run out before the step budget.
        ev.loops_left = ~0ull;
        ev.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = run_statements(ev, *parsed);
        const auto took = std::chrono::steady_clock::now() - start;
        // The message alone is not enough: the run must have failed, with this text, and with the
        // step count past its maximum.
        if (outcome || outcome.error() != "the script ran too long" ||
            ev.steps <= kMaxFormCalcSteps) {
            state.SkipWithError("the loop did not end at the step budget");
        }
        if (took >= std::chrono::seconds(1))
            state.SkipWithError("the clock, not the budget, stopped it");
        const auto i = lookup_variable(ev.scopes, "i");
        state.counters["iterations"] = i ? to_number(host, *i) : 0;
    }
}
BENCHMARK(BM_FormCalcRunawayLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_JavaScriptRunawayLoop(benchmark::State& state) {
    for (auto _ : state) {
        RunLimits limits;
        limits.loop_limit = 100'000;
        auto heap = JsHeap::create(limits);
        const auto outcome =
            eval_protected(heap->context(), "var i = 0; while (true) { i = i + 1; }");
        if (outcome) state.SkipWithError("the loop did not end at the instruction budget");
        // A var at global level is a property of the global object, so it outlives the failed
        // script. The pushed value stays on the stack, which goes with the heap at the end of the
        // iteration.
        duk_get_global_string(heap->context(), "i");
        state.counters["iterations"] = duk_get_number(heap->context(), -1);
    }
}
BENCHMARK(BM_JavaScriptRunawayLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
