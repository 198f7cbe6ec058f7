#pragma once
// The optimizer's record in the App: the dialog's settings and page, the
// last space audit, and the run on its worker (at most one).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/optimize_job.hpp"
#include "optimize/space_audit.hpp"
#include "ui/optimize_ui/optimize_settings.hpp"
#include "ui/optimize_ui/optimizer_rows.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

enum class OptimizeKind : std::uint8_t { Reduce = 0, Advanced = 1 };

// The engine's phases as the progress notice shows them: 0 removing user
// data, 1 merging image fragments, 2 images (done of total), 3 cleaning
// up, 4 merging identical objects, 5 writing the copy.
struct OptimizeProgress {
    std::uint8_t phase = 0;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    friend bool operator==(const OptimizeProgress&, const OptimizeProgress&) = default;
};

using OptimizeShared = ToolRunShared<OptimizeProgress, engine::OptimizationOutcome>;

struct OptimizeRun {
    ToolRun<OptimizeProgress, engine::OptimizationOutcome> worker;
    engine::DocumentId document = 0;
    OptimizeKind kind = OptimizeKind::Reduce;
};

// The optimization a run calls on its worker.
using Optimizer = std::function<engine::OptimizationOutcome(engine::OptimizeJob,
                                                            const engine::OptimizeReporter&)>;

struct OptimizeState {
    OptimizeSettings settings;
    OptimizerTab tab = OptimizerTab::Images;
    std::vector<optimize::SpaceAuditRow> space_audit_entries;
    std::optional<OptimizeRun> run;
    Optimizer optimizer = engine::optimize_document;  // tests put a slow one in
    // The dialog's OK of this frame, taken once the window has been drawn.
    bool dialog_confirmed = false;
};

}  // namespace ts::ui
