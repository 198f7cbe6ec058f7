/*
 * Keeps one current split and a list of replaced ones. track_split puts a run in, poll_split takes
 * its outcome out and empties the slot, and the progress notice and cancel control exist only
 * while the slot is filled.
 */
#include "ui/organize/split_run.hpp"

#include <utility>

#include "ui/files/result_files.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void track_split(SplitRuns& runs, SplitRun run) {
    // The replaced split is told to stop: its parts would never be saved.
    if (runs.current) request_optimization_cancel(&runs.current->shared->control);
    // Must follow the cancel above, because afterwards `current` holds the new run.
    replace_tool_run(runs.current, runs.dropped, std::move(run));
}

void poll_split(SplitRuns& runs, const AreaScope& scope) {
    // Runs before the early returns, so replaced splits are released even when no split is
    // current.
    let_go_of_ended_runs(runs.dropped);
    std::optional<SplitRun>& current = runs.current;
    if (!current) return;
    auto state = take_tool_run_state(*current);
    if (!state.result) return;
    // `state` is a local value, so `outcome` stays valid after the run is gone.
    current.reset();
    SplitOutcome& outcome = *state.result;
    if (!outcome) {
        if (outcome.error().kind() != engine::EngineError::Kind::Cancelled)
            set_status_message(scope.notice, "Couldn't split: {e}",
                               {{"e", outcome.error().message()}});
        return;
    }
    save_files_to_folder(scope.transfers, scope.notice, scope.shell, std::move(*outcome),
                         "Choose a folder for the split files");
}

std::optional<ProgressNotice> split_progress(const SplitRuns& runs) {
    const std::optional<SplitRun>& current = runs.current;
    if (!current) return std::nullopt;
    return count_progress_notice("Splitting… {d} of {t}", *current, true);
}

OptimizationCancel* split_cancel(SplitRuns& runs) {
    return runs.current ? &runs.current->shared->control : nullptr;
}

}  // namespace ts::ui
