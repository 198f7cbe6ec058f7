#include "ui/app/file_pick_runs.hpp"

#include "ui/app/app.hpp"
#include "ui/app/run_guarded.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void run_file_picks(App& app) {
    // Taken before any continuation runs, so one may open the next dialog.
    for (FilePick& pick : app.transfers.file_lists->file_picks.take()) {
        app.transfers.file_lists->file_dialog_open = false;
        if (app.gui_context) app.gui_context->request_repaint();
        if (pick.paths.empty()) continue;
        if (!binding_passes(app.documents, pick.binding)) {
            set_status_message(app.notice, kDocumentChangedNotice, {});
            continue;
        }
        if (pick.then) run_guarded(app, [&] { pick.then(app, pick.paths); });
    }
}

}  // namespace ts::ui
