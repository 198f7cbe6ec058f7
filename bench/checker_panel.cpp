// One frame of the Accessibility tab over a result in which all 32 rules
// failed with 201 findings each (the checker's limit and its closing
// finding), every rule's findings listed, in a panel-sized scrolling area;
// and, beside it, the frame of the tab before any check, which draws only
// the invitation to check.
#include "ui/a11y_ui/checker_panel.hpp"

#include <benchmark/benchmark.h>
#include <imgui_internal.h>

#include <string>

#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts;
using namespace ts::ui;

constexpr std::size_t kFindings = a11y::FINDING_LIMIT + 1;

AccessibilityPanelState every_rule_failed() {
    AccessibilityPanelState state;
    std::vector<a11y::RuleResult> results(a11y::kCheckerRuleCount);
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) {
        results[rule].rule = rule;
        results[rule].status = a11y::RuleStatus::Failed;
        for (std::size_t i = 0; i < kFindings; ++i) {
            a11y::CheckerFinding finding;
            finding.template_ = "Page {p}: content isn't tagged";
            finding.arguments = {{"p", std::to_string(i % 40 + 1)}};
            finding.text = a11y::fill_template(finding.template_, finding.arguments);
            finding.page = i % 40;
            results[rule].findings.push_back(std::move(finding));
        }
        state.expanded_rules.insert(rule);
    }
    state.results = std::move(results);
    state.result_document = 1;
    return state;
}

struct PanelBench {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 900.0f)};
    AccessibilityPanelState state;
    std::optional<AccessibilityPanelAction> action;

    explicit PanelBench(AccessibilityPanelState s) : state(std::move(s)) {
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        ui.frame([&] {
            ImGui::BeginChild("scroll", ImVec2(0, 0));
            action = show_accessibility_panel(theme_palette(ui.context()), state, 1, false);
            ImGui::EndChild();
        });
    }
};

void BM_CheckerPanelEveryFindingListed(benchmark::State& state) {
    PanelBench bench(every_rule_failed());
    for (auto _ : state) bench.frame();
    state.counters["findings"] = static_cast<double>(a11y::kCheckerRuleCount * kFindings);
}
BENCHMARK(BM_CheckerPanelEveryFindingListed)->Unit(benchmark::kMicrosecond);

void BM_CheckerPanelBeforeAnyCheck(benchmark::State& state) {
    PanelBench bench(AccessibilityPanelState{});
    for (auto _ : state) bench.frame();
}
BENCHMARK(BM_CheckerPanelBeforeAnyCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
