#pragma once
// The Compare tool as the window runs it: a comparison started from the
// Compare Files dialog or from the Compare tab's buttons, polled each frame,
// and the marks and the report those buttons ask for.
#include <optional>

#include "ui/compare_ui/compare_run.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct App;

void poll_comparison(App& app);

// Marks the shown differences as comments on the newer document, or opens
// their report; when either document changed since they were found, they
// are found again first.
void mark_compared_differences(App& app);
void open_compare_report(App& app);

// The running comparison's progress notice and its Cancel.
std::optional<ProgressNotice> comparison_progress(const App& app);
OptimizationCancel* comparison_cancel(App& app);

}  // namespace ts::ui
