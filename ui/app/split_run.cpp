/*
 * Follows a split from its start to the folder picker: track_split makes it the current run,
 * poll_split takes its result once there is one, and the last two functions give the progress
 * notice and the cancel control meanwhile. There is at most one current run; replaced ones stay in
 * the dropped list until poll_split lets them go.
 */
#include "ui/app/split_run.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/files/result_files.hpp"
#include "ui/tool_run/count_progress.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void track_split(SplitRuns& runs, SplitRun run) {
    // The replaced split is told to stop: its parts would never be saved.
    if (runs.current) request_optimization_cancel(&runs.current->shared->control);
    replace_tool_run(runs.current, runs.dropped, std::move(run));
}

void poll_split(App& app) {
    let_go_of_ended_runs(app.split_runs.dropped);
    std::optional<SplitRun>& current = app.split_runs.current;
    if (!current) return;
    auto state = take_tool_run_state(*current);
    if (!state.result) return;
    // Cleared for success, failure and cancel alike, which also ends the progress notice.
    current.reset();
    SplitOutcome& outcome = *state.result;
    if (!outcome) {
        // A cancelled split ends without a message.
        if (outcome.error().kind() != engine::EngineError::Kind::Cancelled)
            set_status_message(app.notice, "Couldn't split: {e}",
                               {{"e", outcome.error().message()}});
        return;
    }
    save_files_to_folder(app.transfers, app.notice, app.gui_context, std::move(*outcome),
                         "Choose a folder for the split files");
}

std::optional<ProgressNotice> split_progress(const App& app) {
    const std::optional<SplitRun>& current = app.split_runs.current;
    if (!current) return std::nullopt;
    return count_progress_notice("Splitting… {d} of {t}", *current, true);
}

OptimizationCancel* split_cancel(App& app) {
    // Points into the current run's shared state, so fetch it anew rather than keep it.
    return app.split_runs.current ? &app.split_runs.current->shared->control : nullptr;
}

}  // namespace ts::ui
