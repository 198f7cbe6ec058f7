/*
 * Runs the logic of a frame as a fixed list of named steps, from top to bottom, on the calling
 * thread. The steps share the App, and most build a narrower scope from it for the area they call,
 * so those areas need not know the whole App. Opened files, settings and waiting insertions come
 * first, then input, then the polls of running jobs, and last the picks of file dialogs. The
 * functions at the end bundle callbacks for other areas and decide when two dialog requests are
 * the same.
 */
#include "ui/app/frame_logic.hpp"

#include <array>

#include "ui/actions_ui/action_run.hpp"
#include "ui/actions_ui/actions_area.hpp"
#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/app/control/control_step.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/compare_ui/compare_tool.hpp"
#include "ui/combine_ui/combine_tool.hpp"
#include "ui/comments/comment_summary.hpp"
#include "ui/export_ui/export_actions.hpp"
#include "ui/file_routes/file_drops.hpp"
#include "ui/file_routes/file_pick_runs.hpp"
#include "ui/app/frame_settings.hpp"
#include "ui/app/keyboard.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/document_files/new_documents.hpp"
#include "ui/dialogs/redaction_steps.hpp"
#include "ui/export_ui/export_tool.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/document_files/document_reloads.hpp"
#include "ui/document_files/save_run.hpp"
#include "ui/document_files/watched_files.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/camera_cleanup.hpp"
#include "ui/files/convert_into_folder.hpp"
#include "ui/files/create_combined.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picks.hpp"
#include "ui/files/folder_writes.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/links/link_area.hpp"
#include "ui/optimize_ui/optimize_area.hpp"
#include "ui/organize/organize_area.hpp"
#include "ui/print_ui/print_jobs.hpp"
#include "ui/recovery/recovery_app.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/updates/update_check.hpp"

namespace ts::ui {

namespace {

// Callers need both tests before they index tabs: active_tab may be unset, or may hold an index
// that is past the end.
bool has_valid_active_tab(const App& app) {
    return app.documents.active_tab && *app.documents.active_tab < app.documents.tabs.size();
}

void step_context(App& app, ShellContext& context) {
    // shared_from_this() works only if a shared_ptr owns the context and throws otherwise. The
    // step stands first so that later ones find the current context in the App.
    app.gui_context = context.shared_from_this();
    fit_initial_window_size(app, context);
}

// Counts changes seen from one frame to the next, closing included: no dialog, then Export, then
// none again adds 2. A dialog requested and dropped between two runs of this step is not counted.
void step_dialog_counter(App& app, ShellContext&) {
    if (same_dialog(app.requests.dialog, app.requests.last_dialog)) return;
    app.requests.last_dialog = app.requests.dialog;
    ++app.requests.dialog_changes;
}

void step_language(App& app, ShellContext&) {
    // Applied in each frame, so a changed setting takes effect without a separate signal.
    apply_interface_language(app.user_settings.language);
}

// The workers start with the window, before any file, so that the first
// file opened does not wait for their threads to be made, nor its first
// page for a render worker's; idle, they sleep.
// Should they fail to start, the first open tells why.
void step_open_worker(App& app, ShellContext& context) {
    // This runs in each frame, not just the first, so start_open_worker must accept being called
    // when the workers are already there.
    if (can_use_worker(area_scope(app))) start_open_worker(app.opening);
    set_open_worker_context(app.opening, context);
}

void step_open_results(App& app, ShellContext& context) {
    // Finished opens are taken first, so that the startup sequence can go on from them in the same
    // frame, and the progress shown last reflects both.
    take_open_results(area_scope(app));
    continue_startup_opening(
        app.startup_opening, app.opening, area_scope(app),
        [&app](const LaunchOption& option) {
            apply_startup_option(area_scope(app), launch_option_records(app), option);
        });
    show_open_progress(app.opening, area_scope(app), context.input_time());
}

void step_settings(App& app, ShellContext& context) {
    apply_frame_settings({app.look, app.settings, app.user_settings, app.documents, app.requests},
                         context);
}

void step_page_insertion(App& app, ShellContext& context) {
    take_pending_page_insertion(area_scope(app), context.input_time());
}

void step_dropped_files(App& app, ShellContext& context) {
    take_dropped_files(file_drop_targets(app), area_scope(app), context);
}

void step_open_requests(App& app, ShellContext&) { take_open_requests(area_scope(app)); }

void step_script_requests(App& app, ShellContext&) {
    // Without a valid tab nothing is taken from the engine. Otherwise requests are taken for the
    // active document only, by its id, which does not shift as a tab index does when tabs close.
    if (!has_valid_active_tab(app)) return;
    const DocumentId document = app.documents.tabs[*app.documents.active_tab].document_id;
    handle_document_script_requests(app, document,
                                    engine::take_script_requests(app.documents.engine, document));
}

void step_automation(App& app, ShellContext& context) {
    run_control_step(app.control, app, context);
}

void step_quit_and_close(App& app, ShellContext& context) { handle_quit_and_close(app, context); }

void step_timers(App& app, ShellContext& context) {
    run_timers_and_autosave(app, context.input_time());
}

void step_updates_and_printing(App& app, ShellContext&) {
    poll_update_check(app.updates);
    poll_printing(print_scope(app));
}

void step_keyboard(App& app, ShellContext& context) { handle_keyboard(app, context); }

void step_tab_interactions(App& app, ShellContext& context) {
    run_tab_interactions_and_queued_commands(app, context.viewport().focused);
}

// Stands after the keyboard and tab steps, so a job they start gets its first poll in the same
// frame. Each call covers one kind of job; a new kind that is polled by frame needs its own line
// here.
void step_tool_polls(App& app, ShellContext&) {
    poll_running_edit(edit_scope(app));
    poll_saves(app.files.saves, area_scope(app));
    poll_camera_cleanup(edit_scope(app));
    poll_exports(export_scope(app));
    poll_office_exports(area_scope(app));
    poll_image_pdf_jobs(area_scope(app));
    poll_signing(app.sign, area_scope(app));
    finish_redaction_search(app.redaction, area_scope(app));
    poll_combine_job(app.combine, area_scope(app));
    poll_text_recognition(ocr_scope(app));
    poll_optimization(optimize_scope(app.optimize, area_scope(app)));
    poll_action_run(action_scope(app.action_wizard, area_scope(app)));
    poll_comparison(app.compare, app.panels.compare, area_scope(app));
    poll_web_link_search(app.web_link_search, area_scope(app));
    poll_split(app.organize.split_runs, area_scope(app));
    take_accessibility_check(accessibility_scope(app));
    poll_folder_writes(app.files.folder_writes, area_scope(app));
    poll_conversions(app.transfers, app.notice);
    poll_combined_creations(app.combined_creations, area_scope(app));
    poll_document_reloads(app.files.reloads, area_scope(app));
    poll_extract(app.organize.extract_runs, area_scope(app), extract_hand_over(app));
    poll_comment_summary(app.comment_summary_runs, area_scope(app));
}

// As the last step, its effects meet the other steps in the next frame: a dialog requested by a
// pick is counted there by step_dialog_counter.
void step_picks(App& app, ShellContext&) {
    take_creation_picks(chosen_file_targets(app), area_scope(app));
    run_file_picks(file_pick_targets(app), area_scope(app));
}

// The order is part of the behaviour: "automation" comes before "quit and close", for example, so
// a close it requests can be handled in the same frame. The size is written out, so it must change
// with the rows. A row too many does not compile, but a row too few leaves an empty entry at the
// end that frame_logic would still try to run.
constexpr std::array<FrameStep, 18> kSteps{{
    {"context", step_context},
    {"dialog counter", step_dialog_counter},
    {"language", step_language},
    {"open worker context", step_open_worker},
    {"open results", step_open_results},
    {"settings", step_settings},
    {"page insertion", step_page_insertion},
    {"dropped files", step_dropped_files},
    {"open requests", step_open_requests},
    {"script requests", step_script_requests},
    {"automation", step_automation},
    {"quit and close", step_quit_and_close},
    {"autosave and file watch", step_timers},
    {"updates and printing", step_updates_and_printing},
    {"keyboard", step_keyboard},
    {"tab interactions", step_tab_interactions},
    {"tool polls", step_tool_polls},
    {"picks", step_picks},
}};

}  // namespace

void run_timers_and_autosave(App& app, double input_time) {
    // The next interval counts from the time of this run, not from when it was due: due at 60 but
    // run at 61, the next comes at 61 plus the interval.
    if (input_time - app.recovery.last_autosave_time >= kAutosaveInterval) {
        // Stored before the saving starts, so an autosave that throws is not tried again in the
        // very next frame.
        app.recovery.last_autosave_time = input_time;
        autosave_dirty_documents(app.recovery, app.documents.engine);
    }
    // Outside the interval test, so the watch is brought up to date on each call.
    sync_file_watch(app.files, area_scope(app));
}

std::span<const FrameStep> frame_logic_steps() { return kSteps; }

void frame_logic(App& app, ShellContext& context,
                 const std::function<void(std::string_view step)>& observer) {
    for (const FrameStep& step : kSteps) {
        // The observer hears the name before the step runs, so the last name it got is the step in
        // progress. An empty std::function would throw when called, hence the test.
        if (observer) observer(step.name);
        step.run(app, context);
    }
}

// The callbacks hold the App by reference, so it must outlive the returned object; open is copied
// into its callback because the parameter ends with this call. Each callback builds its area scope
// when called, so no scope is kept between frames.
ExtractHandOver extract_hand_over(App& app, OpenGenerated open) {
    return {
        .open =
            [&app, open](const std::string& name, cos::SharedBytes bytes, const std::string& notice,
                         AfterExtract then) {
                return open(area_scope(app), name, std::move(bytes), notice, std::move(then));
            },
        .write_to_folder =
            [&app](std::vector<ResultFile> files, const std::string& folder, AfterExtract then) {
                write_files_to_folder(app.files.folder_writes, area_scope(app), std::move(files),
                                      folder, std::move(then));
            }};
}

// Holds the App by reference too. The index passed to save_tab is read at the time of the call, so
// it must be one that is current then. The false asks for a plain save and not for Save As.
TabActionServices tab_action_services(App& app) {
    return {.save_tab =
                [&app](std::size_t tab_index) {
                    save_tab_command(app.files.saves, area_scope(app), tab_index, false);
                },
            .run_command = [&app](std::string_view command) { invoke_command(app, command); }};
}

bool same_dialog(const std::optional<DialogKind>& a, const std::optional<DialogKind>& b) {
    // Settles the cases with a missing side: two missing dialogs are the same, one missing is a
    // difference. Past this line both can be dereferenced.
    if (!a || !b) return !a && !b;
    if (a->kind != b->kind) return false;
    // A payload counts only for kinds that carry one. For the others, 0 and 2 compare as the same
    // dialog, so a leftover payload does not raise the count of dialog changes.
    return !carries_payload(a->kind) || a->payload == b->payload;
}

}  // namespace ts::ui
