/*
 * Carries out the page command waiting on the active tab. run_pending_tab_action applies the tab's
 * pending edit first, so the command works on the edited document, then empties the tab's slot and
 * hands the action to run_queued, which picks the work by its numeric code. Saving and running
 * commands by id go through the caller's services; the rest acts on the scope directly.
 */
#include "ui/organize/queued_tab_actions.hpp"

#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// The caller has checked tab_index against the tab list; it is not checked again here.
void run_queued(const AreaScope& scope, const TabActionServices& services, std::size_t tab_index,
                const QueuedTabAction& action) {
    DocumentTab& tab = scope.documents.tabs[tab_index];
    // Turning and reapplying (10 and 11) do nothing while the clean-up is off.
    const bool cleanup_on = tool_record<CameraCleanup>(tab).mode != kCleanupOff;
    switch (action.code) {
        case 0:
            pick_files_to_insert(scope.transfers, scope.notice, scope.shell, scope.documents);
            break;
        case 1:
            pick_files_to_insert_at(scope.transfers, scope.notice, scope.shell, scope.documents,
                                    action.argument);
            break;
        case 2:
            pick_replacement_pages(scope.transfers, scope.notice, scope.shell, scope.documents);
            break;
        case 3:
            services.save_tab(tab_index);
            break;
        case 4:
            open_extract_pages_dialog(scope.documents, scope.dialogs, scope.requests);
            break;
        case 5:
            scope.requests.dialog = DialogKind{Dialog::Split, 0};
            break;
        case 6:
            // The flag chooses: true cuts the pages, false copies them.
            copy_or_cut_pages(scope.edit_scope(), action.flag);
            break;
        case 7:
            paste_pages(scope.edit_scope());
            break;
        case 8:
            start_camera_cleanup(scope.edit_scope(), tab_index);
            break;
        case 9:
            end_camera_mode(scope.workspace, tab);
            break;
        case 10:
            if (cleanup_on) turn_cleanup_page(scope.edit_scope(), tab_index, action.flag);
            break;
        case 11:
            if (cleanup_on) reapply_camera_cleanup(scope.edit_scope(), tab_index);
            break;
        case 12:
            // The camera mode ends before the command runs, so the command doesn't start inside
            // it.
            end_camera_mode(scope.workspace, tab);
            services.run_command(action.command);
            break;
        // An unknown code is dropped without a notice.
        default:
            break;
    }
}

}  // namespace

bool run_pending_tab_action(const AreaScope& scope, const TabActionServices& services) {
    // With no active tab there is no edit to refuse, so the result is true.
    if (!scope.documents.active_tab || *scope.documents.active_tab >= scope.documents.tabs.size())
        return true;
    const std::size_t index = *scope.documents.active_tab;
    const bool applied = apply_pending_edit(scope.edit_scope(), index);
    if (!applied) {
        // Commands queued for this frame counted on the edit having gone in. The tab's own action
        // is not dropped with them and still runs below.
        scope.requests.queued_commands.clear();
        scope.requests.held_commands.clear();
    }
    // The index is tested again before use, because it was checked before the edit was applied.
    if (index >= scope.documents.tabs.size()) return applied;
    // The slot is emptied before the action runs, so it can't run twice, and anything it queues on
    // the tab is kept for a later call. The action itself now lives in this local, not in the tab.
    if (auto action = std::exchange(scope.documents.tabs[index].queued_action, std::nullopt))
        run_queued(scope, services, index, *action);
    return applied;
}

}  // namespace ts::ui
