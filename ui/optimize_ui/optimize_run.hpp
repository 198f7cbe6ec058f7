#pragma once
// Making a smaller copy of the active document on a worker: the progress
// notice with its Cancel while it runs, then the save dialog for the copy
// (a Reduce copy only when it is smaller) and the notice of what was saved.
// The open document never changes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/optimize_job.hpp"
#include "ui/optimize_ui/optimize_state.hpp"
#include "ui/requests/pick_actions.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/notices.hpp"

namespace ts::ui {

struct Documents;
struct EditScope;
struct FileTransfers;
class ShellContext;

// What a run reads and changes besides the document's engine record.
struct OptimizeScope {
    Documents& documents;
    OptimizeState& state;
    NoticeState& notice;
    std::optional<ProgressNotice>& progress;
    FileTransfers& transfers;
    const std::shared_ptr<ShellContext>& shell;  // null in headless runs
};

// The engine's phase as the notice numbers it.
OptimizeProgress optimize_progress_of(const engine::OptimizePhase& phase);
// The progress notice of a running (or cancelling) run.
ProgressNotice optimize_progress_notice(const OptimizeProgress& progress, bool cancelling);

// Starts a run over the active tab's document unless a text edit cannot be
// committed, there is no tab, or a run is going ("Optimization is already
// running").
void start_optimization(const EditScope& edit, const OptimizeScope& scope, OptimizeKind kind,
                        const optimize::OptimizeSettings& options,
                        const std::vector<std::uint8_t>& discard);
// The Standard preset, nothing discarded.
void start_reduce_file_size(const EditScope& edit, const OptimizeScope& scope);

// The body of the worker: the optimizer with the reports going to `report`.
engine::OptimizationOutcome run_optimization_worker(
    engine::OptimizeJob job, const Optimizer& optimizer,
    const ToolRunReporter<OptimizeProgress, engine::OptimizationOutcome>& report);
bool report_optimize_progress(
    const ToolRunReporter<OptimizeProgress, engine::OptimizationOutcome>& report,
    const engine::OptimizePhase& phase);

// Once a frame: the progress notice while the run goes on (another frame
// within 50 ms), its outcome once it has ended.
void poll_optimization(const OptimizeScope& scope);
// The progress notice's Cancel.
void cancel_optimization(OptimizeState& state);
// The Cancel flag the progress notice sets; none without a run.
OptimizationCancel* optimization_cancel(OptimizeState& state);

// A failure's notice, or the save dialog for the copy; nothing when the
// document has been closed.
void finish_optimization(const OptimizeScope& scope, engine::DocumentId document, OptimizeKind kind,
                         const engine::OptimizationOutcome& outcome, const std::string& detail);

// The save dialog's answer: the copy is written to the first path; a
// cancelled dialog drops it.
void save_optimized_copy_to_chosen_path(const PendingOptimizedCopy& pending, NoticeState& notice,
                                        const std::vector<std::string>& chosen_paths);
void write_optimized_copy(const PendingOptimizedCopy& pending, NoticeState& notice,
                          const std::string& path_text);

}  // namespace ts::ui
