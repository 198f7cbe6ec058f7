/*
 * Straightens and cleans a photographed page in an open document, then lets the result be remade
 * or turned. A start or a remake plans the page and gives the plan to a worker, and
 * poll_camera_cleanup takes the finished picture and applies it as an edit. The tab's
 * CameraCleanup record links the two halves: it holds the run, the chosen and the applied mode and
 * strength, and the number of undo steps the clean-up owns. A remake undoes exactly that many
 * steps, so the history is checked before planning and again before landing.
 */
#include "ui/editing/camera_cleanup.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/log.hpp"
#include "engine/edit_history.hpp"
#include "geom/page_turn.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/crop/camera_cleanup_record.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/editing_state.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Compared with the text of undo labels in own_steps_on_top, so it has to equal the label a
// RotatePages edit carries in the history.
constexpr std::string_view kRotateLabel = "Rotate page";
constexpr double kCameraRepaintSeconds = 0.1;

// Rebuilds the tab's pages from the session after its history moved; with no session for the
// document the tab is left as it is.
void refresh_from_session(Documents& documents, std::size_t tab_index) {
    DocumentTab& tab = documents.tabs[tab_index];
    if (const engine::Session* session = session_of(documents, tab.document_id))
        refresh_tab_after_edit(tab, session_pages(*session));
}

// The clean-up's own steps (its enhancement and turn as they land, and
// their undo and redo when it is remade) are taken in a row: each leaves its
// check for later, and only the last state's is handed to the check thread
// once the row is done.
bool undo_step(Documents& documents, engine::DocumentId id) {
    return engine::undo_edit(documents.engine, id, engine::SignatureRecheck::Later).has_value();
}
// The result is dropped: callers redo only steps they have just undone themselves.
void redo_step(Documents& documents, engine::DocumentId id) {
    (void)engine::redo_edit(documents.engine, id, engine::SignatureRecheck::Later);
}

void enhance_refused(NoticeState& notice, const engine::EngineError& error) {
    base::logf(base::LogLevel::info, "tessolan::camera", "enhancement refused: {}",
               error.message());
    set_status_message(
        notice, "{label} failed: {e}",
        {{"label", tr_action_label(engine::kEnhanceCameraLabel)}, {"e", error.message()}});
}

// A corner placed on the page as displayed, in the page's own space.
engine::PageCorners page_space_corners(const CameraCorners& pick, const PageInfo& page) {
    // At least 1, so a page with no width or height can't cause a division by zero.
    const double w = std::max(1.0, static_cast<double>(page.width));
    const double h = std::max(1.0, static_cast<double>(page.height));
    engine::PageCorners corners;
    for (std::size_t i = 0; i < 4; ++i) {
        // Across the box from its left, down from its top.
        const auto [a, b] = geom::unturned_fraction({pick.corners[i].x / w, pick.corners[i].y / h},
                                                    static_cast<int>(page.rotation));
        // The pick counts y downwards and the page box counts it upwards, hence y1 minus the
        // share. With y0 = 0, y1 = 800 and b = 0.1 the corner lands at y = 720.
        corners[i] = {page.x0 + a * (page.x1 - page.x0), page.y1 - b * (page.y1 - page.y0)};
    }
    return corners;
}

// The clean-up's own block heads the history: its enhancement with the
// turns made after it.
bool own_steps_on_top(const engine::Session& session, std::uint64_t steps) {
    // A block of zero steps owns nothing, and a history shorter than the block would make the
    // index below wrap around.
    if (steps == 0 || session.undo.size() < steps) return false;
    for (std::uint64_t i = 0; i < steps; ++i) {
        // Walks from the newest step to the oldest of the block. With steps = 3, the two newest
        // must be turns and the third the enhancement; any other label in between means the block
        // is no longer intact.
        const std::string_view wanted = i + 1 == steps ? engine::kEnhanceCameraLabel : kRotateLabel;
        if (session.undo[session.undo.size() - 1 - i].label.text != wanted) return false;
    }
    return true;
}

// Builds the run and starts its worker. The job holds its own copies of the plan, corners, mode
// and strength, so later changes to the tab's record don't reach a picture being made. The caller
// still has to set the document and, for a remake, replaces_steps before storing the run in the
// record.
std::shared_ptr<CameraRun> start_camera_run(const EditScope& scope, engine::CameraPagePlan plan,
                                            const engine::PageCorners& corners, std::uint8_t mode,
                                            std::uint8_t strength) {
    auto run = std::make_shared<CameraRun>();
    // Read before the plan is moved into the worker's job below.
    run->page = plan.index;
    run->corners = corners;
    run->mode = mode;
    run->strength = strength;
    run->worker = start_tool_run<float, CameraOutcome>(
        "tessolan-camera",
        [plan = std::move(plan), corners, mode,
         strength](const ToolRunReporter<float, CameraOutcome>& report) {
            return CameraOutcome(engine::enhanced_camera_source(
                plan, corners, static_cast<engine::CleanupMode>(mode), strength,
                [&report](float done) { return report(done); }));
        },
        [](std::string text) {
            // A failure that arrives as text becomes an error outcome, so land_camera_run handles
            // it just like a refusal from the engine.
            return CameraOutcome(std::unexpected(engine::EngineError::with_text(
                engine::EngineError::Kind::Message, std::move(text))));
        },
        repaint_from_worker(scope.shell));
    return run;
}

void show_camera_progress(const EditScope& scope, CameraRun& run, float done) {
    // Cut down, not rounded: 0.456 shows as 45 %. The clamp keeps the figure between 0 and 100.
    const int percent = static_cast<int>(std::clamp(done, 0.0f, 1.0f) * 100.0f);
    run.shown =
        fill_placeholders(tr("Enhancing the page… {p} %"), {{"p", std::to_string(percent)}});
    // The same text is left alone, so its display time runs on.
    if (scope.notice.notice != run.shown) set_notice_text(scope.notice, run.shown);
    // Asks for another frame even if no input comes, so that progress keeps being polled.
    if (scope.shell) scope.shell->request_repaint_after(kCameraRepaintSeconds);
}

// The turn the clean-up carries, as one more step; a turn that fails
// leaves the page upright and the step count true.
std::uint64_t apply_cleanup_turn(Documents& documents, engine::DocumentId id, std::uint64_t page,
                                 std::int64_t rotation) {
    // Brings any sum of quarter turns into 0 to 359: -90 becomes 270, and 360 becomes 0, which
    // needs no step. The result is the number of undo steps the clean-up now owns, counting the
    // enhancement already applied.
    const std::int64_t turn = ((rotation % 360) + 360) % 360;
    if (turn == 0) return 1;
    return engine::apply_to_document(documents.engine, id, engine::edits::RotatePages{{page}, turn},
                                     engine::SignatureRecheck::Later)
               ? 2
               : 1;
}

// Applies the first picture as one edit and opens the clean-up record for it. On refusal the
// corner pick and the record stay as they were, so the user can try again.
bool land_first_enhancement(const EditScope& scope, std::size_t tab_index, const CameraRun& run,
                            cos::SharedBytes source) {
    Documents& documents = scope.documents;
    const auto applied = engine::apply_to_document(
        documents.engine, run.document, engine::camera_page_edit(run.page, std::move(source)),
        engine::SignatureRecheck::Later);
    // Done before the result is looked at, because the edit above left its check for later whether
    // or not it went through.
    hand_over_signature_check(scope, run.document);
    if (!applied) {
        enhance_refused(scope.notice, applied.error());
        return false;
    }
    refresh_from_session(documents, tab_index);
    DocumentTab& after = documents.tabs[tab_index];
    // The pick has served its purpose; a remake reads the corners kept in the record below.
    after.page_tools.camera_corners = CameraCorners{};
    std::array<std::array<double, 2>, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) corners[i] = {run.corners[i].x, run.corners[i].y};
    // A fresh record: no rotation, one owned step, and the chosen settings equal to the applied
    // ones.
    tool_record<CameraCleanup>(after) = CameraCleanup{
        corners, run.page, 0, 1, run.mode, run.strength, run.mode, run.strength, nullptr};
    return true;
}

// Swaps the clean-up's block of steps for a newly made one: undo the block, apply the new picture,
// then turn it as before. If any part before the turn fails, what was undone is redone and the
// chosen settings fall back to the applied ones. True only when the new picture is in the
// document.
bool land_reapplication(const EditScope& scope, std::size_t tab_index, const CameraRun& run,
                        cos::SharedBytes source) {
    Documents& documents = scope.documents;
    const engine::DocumentId id = run.document;
    CameraCleanup& cleanup = tool_record<CameraCleanup>(documents.tabs[tab_index]);
    const engine::Session* session = session_of(documents, id);
    // The clean-up was put away, so there is nothing left to replace.
    if (cleanup.mode == kCleanupOff) return false;
    if (!session || !own_steps_on_top(*session, run.replaces_steps)) {
        // Someone else's step came in meanwhile: the document keeps its state.
        cleanup.mode = cleanup.applied_mode;
        cleanup.strength = cleanup.applied_strength;
        return false;
    }
    // Counts the undos that worked, so a failure redoes just those. With two steps to replace and
    // the second undo failing, undone is 1, nothing is applied and one redo restores the history.
    std::uint64_t undone = 0;
    while (undone < run.replaces_steps && undo_step(documents, id)) ++undone;
    const auto applied =
        undone == run.replaces_steps
            ? engine::apply_to_document(documents.engine, id,
                                        engine::camera_page_edit(run.page, std::move(source)),
                                        engine::SignatureRecheck::Later)
            : std::expected<void, engine::EngineError>(std::unexpected(
                  engine::EngineError::with_text(engine::EngineError::Kind::Message,
                                                 "the earlier clean-up could not be undone")));
    std::uint64_t steps = 0;
    if (applied) {
        // The new picture is upright, so the turns collected so far are applied again as a single
        // step.
        steps = apply_cleanup_turn(documents, id, run.page, cleanup.rotation);
    } else {
        // A refused clean-up keeps the last one in the document.
        for (std::uint64_t i = 0; i < undone; ++i) redo_step(documents, id);
    }
    // One check for the whole row, asked for once the last undo, redo or edit is done.
    hand_over_signature_check(scope, id);
    refresh_from_session(documents, tab_index);
    CameraCleanup& after = tool_record<CameraCleanup>(documents.tabs[tab_index]);
    if (applied) {
        after.applied_mode = run.mode;
        after.applied_strength = run.strength;
        // Can be fewer than before: several turns come back as one step, or as none.
        after.steps = steps;
    } else {
        after.mode = after.applied_mode;
        after.strength = after.applied_strength;
        enhance_refused(scope.notice, applied.error());
    }
    return applied.has_value();
}

// Takes a finished run to its end: clears its progress notice, then reports the error or puts the
// picture into the document. replaces_steps tells a first enhancement from a remake.
void land_camera_run(const EditScope& scope, std::size_t tab_index, const CameraRun& run,
                     CameraOutcome outcome) {
    CameraCleanup& cleanup = tool_record<CameraCleanup>(scope.documents.tabs[tab_index]);
    // Only the run's own text is cleared; a notice set by something else meanwhile stays up.
    if (scope.notice.notice == run.shown) scope.notice.notice.reset();
    if (!outcome) {
        // A failed remake leaves the document alone, so the record goes back to the settings it
        // shows. A failed first run has no applied settings to return to.
        if (run.replaces_steps > 0) {
            cleanup.mode = cleanup.applied_mode;
            cleanup.strength = cleanup.applied_strength;
        }
        return enhance_refused(scope.notice, outcome.error());
    }
    const bool landed = run.replaces_steps == 0
                            ? land_first_enhancement(scope, tab_index, run, std::move(*outcome))
                            : land_reapplication(scope, tab_index, run, std::move(*outcome));
    if (landed)
        base::logf(base::LogLevel::info, "tessolan::camera",
                   "page {} enhanced: mode {}, strength {}", run.page + 1, run.mode, run.strength);
}

}  // namespace

void end_camera_mode(Workspace& workspace, DocumentTab& tab) {
    // A picture still being made is dropped with the clean-up.
    tab.page_tools.camera_corners = CameraCorners{};
    // Dropping the record also drops its run, so poll_camera_cleanup no longer finds a picture to
    // land for this tab.
    tool_record<CameraCleanup>(tab) = CameraCleanup{};
    if (workspace.page_tool.kind == PageToolKind::EnhanceCamera)
        workspace.page_tool = PageTool::Select;
}

// Stays true after the picture is ready for as long as poll_camera_cleanup holds it back.
bool camera_cleanup_busy(const DocumentTab& tab) {
    return tool_record<CameraCleanup>(tab).run != nullptr;
}

void turn_cleanup_page(const EditScope& scope, std::size_t tab_index, bool clockwise) {
    const CameraCleanup& cleanup = tool_record<CameraCleanup>(scope.documents.tabs[tab_index]);
    // Refused during a run: the run has already fixed how many steps it will replace, and another
    // turn would make that number wrong.
    if (cleanup.mode == kCleanupOff || cleanup.run) return;
    const std::int64_t angle = clockwise ? 90 : -90;
    if (!apply_edit(scope, engine::edits::RotatePages{{cleanup.page}, angle})) return;
    CameraCleanup& after = tool_record<CameraCleanup>(scope.documents.tabs[tab_index]);
    // The record is read again after the edit, so a clean-up put away meanwhile is not counted up.
    if (after.mode == kCleanupOff) return;
    // Four clockwise turns after an enhancement give rotation 360 and 5 steps. A remake then
    // undoes all 5, finds a turn of 0 and leaves 1 step.
    after.rotation += angle;
    after.steps += 1;
}

void start_camera_cleanup(const EditScope& scope, std::size_t tab_index) {
    Documents& documents = scope.documents;
    if (tab_index >= documents.tabs.size()) return;
    DocumentTab& tab = documents.tabs[tab_index];
    const CameraCorners& pick = tab.page_tools.camera_corners;
    // One run per tab at a time, and the picked page must exist both in the tab's page list and in
    // its view.
    if (tool_record<CameraCleanup>(tab).run || pick.phase == CameraCorners::Unplaced ||
        pick.page >= tab.pages.size() || pick.page >= tab.view.page_count)
        return;
    const engine::PageCorners corners = page_space_corners(pick, tab.pages[pick.page]);
    auto plan = engine::plan_camera_page(documents.engine, tab.document_id, pick.page);
    if (!plan) return enhance_refused(scope.notice, plan.error());
    auto run = start_camera_run(scope, std::move(*plan), corners, 1, 50);
    // replaces_steps keeps its default of 0, which sends the finished picture to
    // land_first_enhancement.
    run->document = tab.document_id;
    show_camera_progress(scope, *run, 0);
    tool_record<CameraCleanup>(tab).run = std::move(run);
}

void reapply_camera_cleanup(const EditScope& scope, std::size_t tab_index) {
    Documents& documents = scope.documents;
    if (tab_index >= documents.tabs.size()) return;
    const DocumentId id = documents.tabs[tab_index].document_id;
    CameraCleanup& cleanup = tool_record<CameraCleanup>(documents.tabs[tab_index]);
    if (cleanup.mode == kCleanupOff || cleanup.run) return;
    const engine::Session* session = session_of(documents, id);
    if (!session || !own_steps_on_top(*session, cleanup.steps)) {
        // Someone else's step came in between: the bar shows what is applied.
        cleanup.mode = cleanup.applied_mode;
        cleanup.strength = cleanup.applied_strength;
        return;
    }
    // The photographed page is what is made over: it is planned with the
    // clean-up's steps undone, which are redone at once so the page shows
    // its last clean-up while the new one is made.
    std::uint64_t undone = 0;
    while (undone < cleanup.steps && undo_step(documents, id)) ++undone;
    auto plan =
        undone == cleanup.steps
            ? engine::plan_camera_page(documents.engine, id, cleanup.page)
            : std::unexpected(engine::EngineError::of(engine::EngineError::Kind::NoSuchDocument));
    // Redoes as many steps as were undone, also when planning failed, so the history is whole
    // again before anything else happens.
    for (std::uint64_t i = 0; i < undone; ++i) redo_step(documents, id);
    hand_over_signature_check(scope, id);
    CameraCleanup& after = tool_record<CameraCleanup>(documents.tabs[tab_index]);
    if (!plan) {
        after.mode = after.applied_mode;
        after.strength = after.applied_strength;
        return enhance_refused(scope.notice, plan.error());
    }
    engine::PageCorners corners;
    // The corners saved at the first enhancement are already in page space and are used again
    // without conversion.
    for (std::size_t i = 0; i < 4; ++i) corners[i] = {after.corners[i][0], after.corners[i][1]};
    auto run = start_camera_run(scope, std::move(*plan), corners, after.mode, after.strength);
    run->document = id;
    // Fixed now, so the landing can check that the same block still ends the history.
    run->replaces_steps = after.steps;
    show_camera_progress(scope, *run, 0);
    after.run = std::move(run);
}

void poll_camera_cleanup(const EditScope& scope) {
    for (std::size_t i = 0; i < scope.documents.tabs.size(); ++i) {
        // A copy of the shared pointer keeps the run alive after the record lets go of it below.
        const std::shared_ptr<CameraRun> run =
            tool_record<CameraCleanup>(scope.documents.tabs[i]).run;
        // The page waits while a signed copy or a save of its document is
        // made, as either replaces the document when done, and while an edit
        // of it runs or waits, so the swap sees the document they leave.
        if (!run || document_being_replaced(scope, run->document) ||
            edit_of_document_pending(scope.editing.running_edit, run->document))
            continue;
        // Reached only when the document is free; until then the result stays with the worker and
        // a later frame asks again.
        auto taken = take_tool_run_state(run->worker);
        if (!taken.result) {
            show_camera_progress(scope, *run, taken.progress);
            continue;
        }
        // Cleared before landing, so the tab no longer counts as busy and the result, now moved
        // out, is not polled again.
        tool_record<CameraCleanup>(scope.documents.tabs[i]).run.reset();
        land_camera_run(scope, i, *run, std::move(*taken.result));
    }
}

}  // namespace ts::ui
