/*
 * Writes result files on a worker and finishes each write in a frame. write_files_to_folder hands
 * the job its own files, folder and before_write hook, so later changes to the caller's do not
 * reach it, and appends the run to the list. poll_folder_writes picks up ended runs, shows their
 * outcome and calls the follow-up if that went well.
 */
#include "ui/files/folder_writes.hpp"

#include <utility>

#include "ui/requests/area_scope.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/tool_run/count_progress.hpp"

namespace ts::ui {

void write_files_to_folder(FolderWrites& writes, const AreaScope& scope,
                           std::vector<ResultFile> files, const std::string& folder,
                           std::function<void(const AreaScope&)> then) {
    // Count and first name are read before files is moved into the job below.
    const std::size_t total = files.size();
    std::string first = files.empty() ? std::string() : files.front().name;
    FolderWriteRun run = start_tool_run<ToolRunCount, FolderWriteOutcome>(
        "tessolan-write",
        [files = std::move(files), folder, before_write = writes.before_write](
            const ToolRunReporter<ToolRunCount, FolderWriteOutcome>& report) {
            return write_result_files(
                files, folder, [&report](ToolRunCount count) { return report(count); },
                before_write);
        },
        [first = std::move(first)](std::string e) {
            // Nothing is known to be written, so the first file is named.
            FolderWriteOutcome failed;
            failed.failure = FolderWriteFailure{first, {false, std::move(e)}};
            return failed;
        },
        repaint_from_worker(scope.shell));
    writes.running.push_back({std::move(run), total, folder, std::move(then)});
}

void poll_folder_writes(FolderWrites& writes, const AreaScope& scope) {
    // The loop walks what take_ended_runs returns, not writes.running, so a follow-up may add
    // another write to that list.
    for (auto& [write, outcome] : take_ended_runs(writes.running)) {
        if (show_folder_write(scope.notice, outcome, write.total, write.folder) && write.then)
            write.then(scope);
    }
}

std::optional<ProgressNotice> folder_write_progress(const FolderWrites& writes) {
    const std::vector<FolderWrite>& running = writes.running;
    if (running.empty()) return std::nullopt;
    // New writes are appended, so the front is the oldest.
    return count_progress_notice("Saving files… {d} of {t}", running.front().run, false);
}

}  // namespace ts::ui
