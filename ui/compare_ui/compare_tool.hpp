#pragma once
// The Compare tool as the window runs it: a comparison started from the
// Compare Files dialog or from the Compare tab's buttons, polled each frame,
// and the marks and the report those buttons ask for. `compare` is the
// side panel's record of the comparison shown.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/compare_ui/compare_area.hpp"
#include "ui/compare_ui/compare_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

void poll_comparison(CompareRuns& runs, CompareState& compare, const AreaScope& scope);

// Marks the shown differences as comments on the newer document, or opens
// their report; when either document changed since they were found, they
// are found again first.
void mark_compared_differences(CompareRuns& runs, CompareState& compare, const AreaScope& scope);
void open_compare_report(CompareRuns& runs, CompareState& compare, const AreaScope& scope);

// "Added 1 comment", else "Added {n} comments".
std::string added_comments_text(std::uint64_t n);

// The running comparison's progress notice and its Cancel.
std::optional<ProgressNotice> comparison_progress(const CompareRuns& runs);
OptimizationCancel* comparison_cancel(CompareRuns& runs);

}  // namespace ts::ui
