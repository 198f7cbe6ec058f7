/*
 * Runs the page command queued on the active tab, once that tab's pending edit has been tried, and
 * carries the camera clean-up that some of those commands drive. The clean-up lives in the tab's
 * camera_cleanup record: starting it makes one undo step, turning the page adds one step per turn,
 * and reapplying undoes that many steps and makes them anew. The record's step count therefore has
 * to match the newest end of the undo history, which is checked label by label as the steps are
 * undone.
 */
#include "ui/editing/tab_actions.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/adapters/camera.hpp"
#include "engine/edit_history.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/dialogs/extract_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/page_clipboard.hpp"
#include "ui/editing/saving.hpp"
#include "ui/files/insert_pages.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// As camera_cleanup.mode this means that no clean-up is open; turning and reapplying then do
// nothing.
constexpr std::uint8_t kCleanupOff = 4;
// These must equal the label texts on the engine's undo steps, because newest_step_is compares
// them. With another spelling a reapply would stop at that step and put the old choice back.
constexpr std::string_view kEnhanceLabel = "Enhance camera image";
constexpr std::string_view kRotateLabel = "Rotate page";

// Needs a valid tab index, which the callers have checked. A document without a session leaves the
// tab as it is.
void refresh_from_session(Documents& documents, std::size_t tab_index) {
    DocumentTab& tab = documents.tabs[tab_index];
    if (const engine::Session* session = session_of(documents, tab.document_id))
        refresh_tab_after_edit(tab, session_pages(*session));
}

void enhance_refused(NoticeState& notice, const engine::EngineError& error) {
    set_status_message(notice, "{label} failed: {e}",
                       {{"label", tr_action_label(kEnhanceLabel)}, {"e", error.message()}});
}

// A corner placed on the page as displayed, in the page's own space.
std::array<double, 2> to_page_space(ViewPoint corner, const PageInfo& page) {
    // At least 1, so a page of zero width or height can't cause a division by zero.
    const double w = std::max(1.0, static_cast<double>(page.width));
    const double h = std::max(1.0, static_cast<double>(page.height));
    const double u = corner.x / w, v = corner.y / h;
    double a = u, b = v;  // across the box from its left, down from its top
    // Turns the displayed fractions back to the unrotated box. At 90, on a page shown 200 wide and
    // 100 high, the displayed top left (0, 0) gives a = 0 and b = 1, the box's lower left corner;
    // the top right (200, 0) gives a = 0 and b = 0, its upper left.
    switch (page.rotation) {
        case 90:
            a = v, b = 1 - u;
            break;
        case 180:
            a = 1 - u, b = 1 - v;
            break;
        case 270:
            a = 1 - v, b = u;
            break;
        default:
            break;
    }
    // Page space has y growing upward while b runs down from the top, so b is taken off y1.
    return {page.x0 + a * (page.x1 - page.x0), page.y1 - b * (page.y1 - page.y0)};
}

// Closes the clean-up without touching the document: the enhancement and the turns made so far
// stay. Another tool chosen in the meantime is kept.
void end_camera_mode(Workspace& workspace, DocumentTab& tab) {
    tab.page_tools.camera_corners = CameraCorners{};
    tab.camera_cleanup.mode = kCleanupOff;
    if (workspace.page_tool.kind == PageToolKind::EnhanceCamera)
        workspace.page_tool = PageTool::Select;
}

void turn_cleanup_page(App& app, std::size_t tab_index, bool clockwise) {
    const CameraCleanup& cleanup = app.documents.tabs[tab_index].camera_cleanup;
    if (cleanup.mode == kCleanupOff) return;
    const std::int64_t angle = clockwise ? 90 : -90;
    // A refused turn returns before the record changes, so steps doesn't count a turn the history
    // lacks.
    if (!apply_edit(app, engine::edits::RotatePages{{cleanup.page}, angle})) return;
    CameraCleanup& after = app.documents.tabs[tab_index].camera_cleanup;
    // Tested again in case applying the edit closed the clean-up, whose record must then stay
    // closed.
    if (after.mode == kCleanupOff) return;
    // The sum isn't wrapped here: four clockwise turns after the start give 360 with 5 steps. The
    // reapply reduces it.
    after.rotation += angle;
    after.steps += 1;
}

bool newest_step_is(const Documents& documents, DocumentId id, std::string_view label) {
    const engine::Session* session = session_of(documents, id);
    return session && !session->undo.empty() && session->undo.back().label.text == label;
}

void run_queued(App& app, std::size_t tab_index, const QueuedTabAction& action) {
    DocumentTab& tab = app.documents.tabs[tab_index];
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
            copy_or_cut_pages(app, action.flag);
            break;
        case 7:
            paste_pages(app);
            break;
        case 8:
            start_camera_cleanup(app, tab_index);
            break;
        case 9:
            end_camera_mode(app.workspace, tab);
            break;
        case 10:
            if (cleanup_on) turn_cleanup_page(app, tab_index, action.flag);
            break;
        case 11:
            if (cleanup_on) reapply_camera_cleanup(app, tab_index);
            break;
        case 12:
            // The clean-up closes before the command runs, and tab isn't used afterwards, since a
            // command could change the list of tabs.
            end_camera_mode(app.workspace, tab);
            invoke_command(app, action.command);
            break;
        default:
            break;
    }
}

}  // namespace

bool run_pending_tab_action(App& app) {
    if (!app.documents.active_tab || *app.documents.active_tab >= app.documents.tabs.size())
        return true;
    const std::size_t index = *app.documents.active_tab;
    const bool applied = apply_pending_edit(app, index);
    // A refused edit drops the app-wide commands, while the tab's own queued action below still
    // runs.
    if (!applied) {
        app.requests.queued_commands.clear();
        app.requests.held_commands.clear();
    }
    if (index >= app.documents.tabs.size()) return applied;
    // The slot is emptied before the action runs, so one request can't run twice and an action
    // that queues another leaves it for the next call.
    if (auto action = std::exchange(app.documents.tabs[index].queued_action, std::nullopt))
        run_queued(app, index, *action);
    return applied;
}

void start_camera_cleanup(App& app, std::size_t tab_index) {
    if (tab_index >= app.documents.tabs.size()) return;
    DocumentTab& tab = app.documents.tabs[tab_index];
    const CameraCorners& pick = tab.page_tools.camera_corners;
    // Corners not yet placed, or a page that is no longer there, end the start without a notice.
    // The test also guards the index into tab.pages below.
    if (pick.phase == CameraCorners::Unplaced || pick.page >= tab.pages.size() ||
        pick.page >= tab.view.page_count)
        return;
    engine::CameraCorners corners;
    for (std::size_t i = 0; i < 4; ++i)
        corners[i] = to_page_space(pick.corners[i], tab.pages[pick.page]);
    const std::uint64_t page = pick.page;
    const auto enhanced =
        engine::enhance_camera_page(app.documents.engine, tab.document_id, page, corners, 1, 50);
    if (!enhanced) {
        enhance_refused(app.notice, enhanced.error());
        return;
    }
    refresh_from_session(app.documents, tab_index);
    DocumentTab& after = app.documents.tabs[tab_index];
    after.page_tools.camera_corners = CameraCorners{};
    // Mode 1 and strength 50, as given to the engine above, are both the chosen and the applied
    // values. The record begins with no turn and one undo step, the enhancement.
    after.camera_cleanup = CameraCleanup{corners, page, 0, 1, 1, 50, 1, 50};
}

// With one enhancement and two clockwise turns, steps is 3 and rotation 180. Both turns and the
// enhancement are undone, then one enhancement and a single turn of 180 are made, which leaves
// steps at 2.
void reapply_camera_cleanup(App& app, std::size_t tab_index) {
    if (tab_index >= app.documents.tabs.size()) return;
    const DocumentId id = app.documents.tabs[tab_index].document_id;
    CameraCleanup& cleanup = app.documents.tabs[tab_index].camera_cleanup;
    if (cleanup.mode == kCleanupOff) return;
    const CameraCleanup kept = cleanup;
    std::uint64_t undone = 0;
    while (undone < kept.steps) {
        // Undoing goes newest first, so the last step to undo has to be the enhancement and those
        // before it turns.
        const bool last = undone + 1 == kept.steps;
        if (!newest_step_is(app.documents, id, last ? kEnhanceLabel : kRotateLabel)) break;
        if (!engine::undo_edit(app.documents.engine, id)) break;
        ++undone;
    }
    // Relies on no new edit having followed the undos, as that would end the redo history. Both
    // uses keep to this: one comes before the new enhancement, the other after a refused one.
    const auto redo_undone = [&] {
        for (std::uint64_t i = 0; i < undone; ++i)
            (void)engine::redo_edit(app.documents.engine, id);
    };
    if (undone < kept.steps) {
        // Someone else's step came in between: put back what was undone.
        redo_undone();
        cleanup.mode = cleanup.applied_mode;
        cleanup.strength = cleanup.applied_strength;
        if (undone > 0) refresh_from_session(app.documents, tab_index);
        return;
    }
    const auto enhanced = engine::enhance_camera_page(app.documents.engine, id, kept.page,
                                                      kept.corners, kept.mode, kept.strength);
    // A refused clean-up keeps the last one in the document.
    if (!enhanced) redo_undone();
    std::uint64_t steps = 1;
    // The remainder of a negative number is negative in C++, so 360 is added before the second
    // one: -90 becomes 270, 450 becomes 90, and 360 becomes 0, which needs no turn.
    const std::int64_t turn = ((kept.rotation % 360) + 360) % 360;
    // A turn that fails leaves the page upright and the step count true.
    if (enhanced && turn != 0 &&
        engine::apply_to_document(app.documents.engine, id,
                                  engine::edits::RotatePages{{kept.page}, turn}))
        steps = 2;
    refresh_from_session(app.documents, tab_index);
    CameraCleanup& after = app.documents.tabs[tab_index].camera_cleanup;
    if (after.mode != kCleanupOff) {
        if (enhanced) {
            after.applied_mode = after.mode;
            after.applied_strength = after.strength;
            after.steps = steps;
        } else {
            // The controls go back to what the page shows; steps stays, since the redo has brought
            // the same steps back.
            after.mode = after.applied_mode;
            after.strength = after.applied_strength;
        }
    }
    if (!enhanced) enhance_refused(app.notice, enhanced.error());
}

}  // namespace ts::ui
