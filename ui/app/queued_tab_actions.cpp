/*
 * Applies the active tab's pending edit and then runs the one action queued on that tab. The edit
 * goes first so that the action works on its result. A refused edit also empties the queued and
 * held commands, and the caller learns of it from the return value.
 */
#include "ui/app/queued_tab_actions.hpp"

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/saving.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/files/insert_pages.hpp"

namespace ts::ui {

namespace {

// Carries out an action by its numeric code; argument, flag and command are read only by the codes
// that need them. An unknown code does nothing.
void run_queued(App& app, std::size_t tab_index, const QueuedTabAction& action) {
    DocumentTab& tab = app.documents.tabs[tab_index];
    // Codes 10 and 11 are ignored while cleanup is off, as there is then no cleanup to turn or
    // reapply.
    const bool cleanup_on = tab.camera_cleanup.mode != kCleanupOff;
    switch (action.code) {
        case 0:
            pick_files_to_insert(app.transfers, app.notice, app.gui_context, app.documents);
            break;
        case 1:
            pick_files_to_insert_at(app.transfers, app.notice, app.gui_context, app.documents,
                                    action.argument);
            break;
        case 2:
            pick_replacement_pages(app.transfers, app.notice, app.gui_context, app.documents);
            break;
        case 3:
            save_tab_command(app, tab_index, false);
            break;
        case 4:
            open_extract_pages_dialog(app.documents, app.dialogs, app.requests);
            break;
        case 5:
            app.requests.dialog = DialogKind{Dialog::Split, 0};
            break;
        case 6:
            copy_or_cut_pages(edit_scope(app), action.flag);
            break;
        case 7:
            paste_pages(edit_scope(app));
            break;
        case 8:
            start_camera_cleanup(edit_scope(app), tab_index);
            break;
        case 9:
            end_camera_mode(app.workspace, tab);
            break;
        case 10:
            if (cleanup_on) turn_cleanup_page(edit_scope(app), tab_index, action.flag);
            break;
        case 11:
            if (cleanup_on) reapply_camera_cleanup(edit_scope(app), tab_index);
            break;
        case 12:
            // Camera mode ends before the command runs, so the command doesn't start inside it.
            end_camera_mode(app.workspace, tab);
            invoke_command(app, action.command);
            break;
        default:
            break;
    }
}

}  // namespace

bool run_pending_tab_action(App& app) {
    // Without a valid active tab there is no edit that could be refused, so this counts as
    // success.
    if (!app.documents.active_tab || *app.documents.active_tab >= app.documents.tabs.size())
        return true;
    const std::size_t index = *app.documents.active_tab;
    const bool applied = apply_pending_edit(edit_scope(app), index);
    if (!applied) {
        // Commands waiting behind the edit may rely on it, so they are dropped when it isn't
        // applied.
        app.requests.queued_commands.clear();
        app.requests.held_commands.clear();
    }
    // Checked again, because the tab list may have changed since the index was taken.
    if (index >= app.documents.tabs.size()) return applied;
    // The slot is emptied before the action runs, so it runs once, and an action queued meanwhile
    // isn't wiped out.
    if (auto action = std::exchange(app.documents.tabs[index].queued_action, std::nullopt))
        run_queued(app, index, *action);
    return applied;
}

}  // namespace ts::ui
