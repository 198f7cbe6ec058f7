/*
 * Gives each area its view of the App by bundling App records with callbacks and passing them to
 * the areas' own functions. The callbacks capture the App by reference, so the App must stay in
 * place for as long as a scope is in use. Those that need another scope build it when called and
 * so see the state of that moment. Commands that the tool bar or a panel returns come back here to
 * be run or explained.
 */
#include "ui/app/app.hpp"

#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/launch_options.hpp"
#include "ui/app/main_area.hpp"
#include "ui/app/tool_bar.hpp"
#include "ui/comments/comment_edit_follow_ups.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/export_ui/export_tool.hpp"
#include "ui/file_routes/file_route_targets.hpp"
#include "ui/js_ui/document_script_requests.hpp"
#include "ui/organize/page_insertion.hpp"
#include "ui/page_tools/document_frame.hpp"
#include "ui/page_tools/page_tool_requests.hpp"
#include "ui/panel_bodies/inspector_panel.hpp"
#include "ui/panel_bodies/panel_body.hpp"

namespace ts::ui {

App default_app() {
    App app;
    // restore_settings targets these two records as well, so it has to run after the defaults are
    // in.
    app.comment_tools = default_comment_tool_state();
    app.docking = default_dock_layout();
    return app;
}

EditScope edit_scope(App& app) {
    // The values are positional and must keep the order EditScope expects. The document being
    // signed is read at this moment, so a scope kept past the start or end of a signing still
    // describes the old state; ask for a new one instead of keeping it.
    return {app.documents,
            app.editing,
            app.workspace,
            app.notice,
            app.gui_context,
            app.comment_tools.author,
            app.comment_tools.keep_tool_selected,
            [&app](engine::DocumentId document, engine::ScriptEffects effects) {
                handle_document_script_requests(app, document, std::move(effects));
            },
            &app.signature_checks,
            app.sign.signing ? std::optional(app.sign.signing->document) : std::nullopt,
            documents_being_saved(app.files.saves),
            documents_being_reloaded(app.files.reloads),
            comment_edit_follow_ups()};
}

AreaScope area_scope(App& app) {
    // The edit and open scopes are given as callbacks, not as finished scopes. open_scope's
    // add_tab needs an AreaScope in turn, and close_tab below needs one too; since each is built
    // only when its callback runs, building this one does not recurse.
    return {.documents = app.documents,
            .workspace = app.workspace,
            .requests = app.requests,
            .notice = app.notice,
            .progress_notice = app.progress_notice,
            .transfers = app.transfers,
            .file_watcher = app.file_watcher,
            .signature_checks = app.signature_checks,
            .user_settings = app.user_settings,
            .settings = app.settings,
            .author = app.comment_tools.author,
            .shell = app.gui_context,
            .synchronous_work = app.synchronous_work,
            .edit_scope = [&app] { return edit_scope(app); },
            .hand_over_signature_check =
                [&app](engine::DocumentId document) { hand_over_signature_check(app, document); },
            .dialogs = app.dialogs,
            .open_scope = [&app] { return open_scope(app); },
            .recovery = app.recovery,
            .comment_tools = app.comment_tools,
            .close_tab = [&app](std::size_t tab_index) { close_tab(area_scope(app), tab_index); }};
}

OpenScope open_scope(App& app) {
    // answers_held uses the test that leaves out password_request. in_modal_state would be true
    // for as long as the password prompt itself is up, so an answer to that prompt would count as
    // held by its own prompt.
    return {.opening = app.opening,
            .recovery = app.recovery,
            .content_shown = app.look.content_shown,
            .add_tab =
                [&app](OpenedTab tab) {
                    // The tab arrives by value and its name, path, session and reading are moved
                    // on, so nothing may read them from it after this call.
                    return add_document_tab(
                        area_scope(app), std::move(tab.name), std::move(tab.path), tab.file_size,
                        std::move(tab.session), tab.activate, tab.stamp, std::move(tab.reading));
                },
            .run_command = [&app](std::string_view id) { invoke_command(app, id); },
            .answers_held = [&app] { return modal_besides_password_prompt(app); },
            .insert_protected_source =
                [&app](PasswordRequest request, std::string password) {
                    insert_protected_source(area_scope(app), std::move(request),
                                            std::move(password));
                }};
}

PageToolAreas page_tool_areas(App& app) {
    return {.snapshots = app.snapshots,
            .retired_render_threads = app.chrome.retired_render_threads,
            .sign = app.sign,
            .fill_sign = app.fill_sign,
            .redaction = app.redaction.current_props,
            .recognition = app.recognition.options};
}

void document_view(App& app, std::size_t tab_index) {
    // These areas live on the stack for this one call, so their callbacks must not be kept beyond
    // it. The call at the end picks the overload that takes an AreaScope and is not a recursion.
    const DocumentViewAreas areas{
        .saves = app.files.saves,
        .comment_tools = app.comment_tools,
        .new_text_format = app.panels.new_text_format,
        .page_tools = page_tool_areas(app),
        .in_modal_state = [&app] { return in_modal_state(app); },
        .tool_bar =
            [&app](const ThemePalette& palette) {
                // The column hands back the chosen command and does not run it, so the command
                // starts only after the column has finished drawing. An empty result runs nothing.
                if (const auto command = tool_bar_column(
                        area_scope(app), {app.comment_tools, app.fill_sign}, palette))
                    invoke_command(app, *command);
            }};
    document_view(area_scope(app), areas, tab_index);
}

TrustScope trust_scope(App& app) { return trust_scope(area_scope(app)); }

void hand_over_signature_check(App& app, DocumentId document) {
    // A document without a session has nothing to check and is passed over.
    if (const engine::Session* session = session_of(app.documents, document))
        hand_over_signature_check(&app.signature_checks, *session, trust_scope(app).shell);
}

PrintScope print_scope(App& app) {
    return print_scope(PrintRecords{app.print_dialog, app.print_jobs}, area_scope(app));
}

AccessibilityScope accessibility_scope(App& app) {
    return accessibility_scope(app.panels.tags_panel, app.panels.accessibility, area_scope(app));
}

ExportScope export_scope(App& app) { return export_scope(app.export_runs, area_scope(app)); }

OcrScope ocr_scope(App& app) { return ocr_scope(app.recognition, area_scope(app)); }

LaunchOptionRecords launch_option_records(App& app) {
    return {.chrome = app.chrome,
            .look = app.look,
            .panels = app.panels,
            .docking = app.docking,
            .comment_tools = app.comment_tools,
            .sign = app.sign,
            .print_dialog = app.print_dialog,
            .run_command = [&app](std::string_view id) { invoke_command(app, id); }};
}

MainAreaParts main_area_parts(App& app) {
    return {.panels = app.panels,
            .docking = app.docking,
            .home = app.home,
            .combine = app.combine,
            .combine_grid = app.combine_grid,
            .palette_open = app.chrome.palette_open,
            .document_view = [&app](std::size_t tab) { document_view(app, tab); },
            .panel_body =
                [&app](PanelId panel, Color32 canvas) {
                    const InspectorRecords inspector{app.panels, app.compare, app.sign,
                                                     app.comment_tools, app.chrome.palette_open};
                    const ToolsPanelRecords tools{app.panels, app.fill_sign, app.combine};
                    // The range expression is evaluated once, so the panel body is complete before
                    // the first command is explained. The callback inside it calls main_area_parts
                    // again, but only when read mode content is to be shown, so building the parts
                    // does not recurse.
                    for (const std::string& command : inspector_panel_body(
                             {inspector, tools,
                              [&app] { show_read_mode_content(area_scope(app), main_area_parts(app)); }},
                             area_scope(app), canvas, panel))
                        explain_command(app, command);
                },
            .inspector_panel =
                [&app] {
                    // As in panel_body, the panel is drawn first and its commands are explained
                    // afterwards, in the order it returned them.
                    for (const std::string& command :
                         show_inspector_panel({app.panels, app.compare, app.sign,
                                               app.comment_tools, app.chrome.palette_open},
                                              area_scope(app)))
                        explain_command(app, command);
                },
            .run_command = [&app](std::string_view id) { invoke_command(app, id); }};
}

// file_pick_targets and file_drop_targets both start from this result, so a record added here
// reaches picked and dropped files alike.
ChosenFileTargets chosen_file_targets(App& app) {
    return {app.combine, app.combined_creations, app.redaction.dialogs, app.recognition};
}

FilePickTargets file_pick_targets(App& app) {
    return {chosen_file_targets(app), app.files.folder_writes, app.action_wizard};
}

FileDropTargets file_drop_targets(App& app) { return {chosen_file_targets(app), app.fill_sign}; }

void handle_document_script_requests(App& app, DocumentId document,
                                     engine::ScriptEffects effects) {
    // The command callback leads to tell_command_availability, not to invoke_command as the
    // run_command callbacks above do. The targets are local, so the overload called below has to
    // finish with them before it returns.
    const ScriptEffectTargets targets{
        app.print_dialog, app.dialogs.console_log,
        [&app](std::string_view command) { tell_command_availability(app, command); }};
    handle_document_script_requests(area_scope(app), targets, document, std::move(effects));
}

// The narrowest of three nested tests: when it holds, modal_besides_password_prompt holds, and
// then in_modal_state too. With only password_request set, just in_modal_state is true; with only
// file_dialog_open set, both wider tests are true and this one is false.
bool dialog_open(const App& app) { return app.requests.dialog.has_value(); }

bool in_modal_state(const App& app) {
    return app.requests.password_request.has_value() || modal_besides_password_prompt(app);
}

bool modal_besides_password_prompt(const App& app) {
    // A condition added here also reaches in_modal_state and answers_held. file_lists is read
    // whenever the earlier tests are all false, so it has to be set before this is called.
    return dialog_open(app) || app.requests.pending_close || app.requests.permissions_request ||
           app.requests.pending_external_link || app.requests.pending_linked_pdf ||
           app.documents.full_screen_request || app.updates.show ||
           app.transfers.file_lists->file_dialog_open;
}

}  // namespace ts::ui
