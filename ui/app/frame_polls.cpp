#include "ui/app/frame_polls.hpp"

#include "ui/app/app.hpp"
#include "ui/app/watched_files.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void run_timers_and_autosave(App& app, double input_time) {
    if (input_time - app.recovery.last_autosave_time >= kAutosaveInterval) {
        app.recovery.last_autosave_time = input_time;
        autosave_dirty_documents(app.recovery, app.documents.engine);
    }
    sync_file_watch(app);
}

void poll_export_progress(App& app) {
    if (!app.transfers.export_progress) return;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    ExportProgress::State state;
    std::string message;
    {
        const std::lock_guard lock(app.transfers.export_progress->lock);
        done = app.transfers.export_progress->done;
        total = app.transfers.export_progress->total;
        state = app.transfers.export_progress->state;
        if (state == ExportProgress::State::Finished)
            message = app.transfers.export_progress->message;
    }
    if (state == ExportProgress::State::Finished) {
        app.transfers.export_progress.reset();
        set_notice_text(app.notice, std::move(message));
        return;
    }
    if (state == ExportProgress::State::Counting) show_export_count(app.notice, done, total);
    if (app.gui_context) app.gui_context->request_repaint_after(kExportRepaintDelay);
}

}  // namespace ts::ui
