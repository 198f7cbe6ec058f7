/*
 * Autosaves the dirty documents once 60 s of input time have passed since the last autosave, and
 * syncs the file watch on every call, autosave or not.
 */
#include "ui/app/frame_polls.hpp"

#include "ui/app/app.hpp"
#include "ui/document_files/watched_files.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/recovery/recovery_app.hpp"

namespace ts::ui {

void run_timers_and_autosave(App& app, double input_time) {
    if (input_time - app.recovery.last_autosave_time >= kAutosaveInterval) {
        app.recovery.last_autosave_time = input_time;
        autosave_dirty_documents(app.recovery, app.documents.engine);
    }
    sync_file_watch(app.files, area_scope(app));
}

}  // namespace ts::ui
