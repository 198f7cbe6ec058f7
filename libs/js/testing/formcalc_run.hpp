#pragma once
// Runs FormCalc sources over a ScriptHost for the interpreter's tests.
#include <string>
#include <string_view>

#include "js/formcalc_eval.hpp"
#include "js/formcalc_parser.hpp"
#include "js/script_host.hpp"

namespace ts::js::testing {

class FormCalcRun {
  public:
    explicit FormCalcRun(const ScriptNode& root, std::string_view this_path = "",
                         std::uint64_t loop_limit = 100'000, std::uint64_t depth_limit = 64)
        : host_(new_script_host(root, this_path, {"Title", 1, 4})) {
        ev_.run_host = &host_;
        ev_.event_name = "change";
        ev_.new_text = "typed";
        ev_.loops_left = loop_limit;
        ev_.max_depth = formcalc_max_depth(depth_limit);
    }

    // The text of the script's value (detached), or "error: " and the
    // failure's text. Variables, functions and budgets carry over to the
    // next source, as if it were the rest of one script after an exit.
    std::string run(std::string_view source) {
        ev_.exit_requested = false;
        auto parsed = parse_formcalc(source);
        if (!parsed) return "error: " + parsed.error();
        auto outcome = run_statements(ev_, *parsed);
        if (!outcome) return "error: " + outcome.error();
        return to_text(host_, detach_value(host_, outcome->last));
    }

    ScriptHost& host() { return host_; }
    FormCalcEvaluator& evaluator() { return ev_; }

  private:
    ScriptHost host_;
    FormCalcEvaluator ev_;
};

}  // namespace ts::js::testing
