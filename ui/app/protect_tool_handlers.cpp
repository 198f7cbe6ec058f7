// The handlers of the redaction, protection, signing, recognition,
// accessibility, script, standards, comparison and Action Wizard commands.
#include <algorithm>
#include <array>

#include "engine/camera.hpp"
#include "engine/permission_queries.hpp"
#include "engine/session_queries.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/tag_commands.hpp"
#include "ui/actions_ui/action_wizard_dialog.hpp"
#include "ui/app/accessibility_host.hpp"
#include "ui/app/app.hpp"
#include "ui/app/tool_handlers.hpp"
#include "ui/canvas/camera_corners.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/dialogs/hidden_info_dialog.hpp"
#include "ui/dialogs/pdfa_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/redact_ui/redact_prefs.hpp"
#include "ui/sign_ui/certificate_actions.hpp"
#include "ui/sign_ui/sign_area.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Makes a handler for a dialog that needs no preparation. Payload travels with the kind:
// open_dialog<Dialog::Properties, 4> requests DialogKind{Dialog::Properties, 4}.
template <Dialog Kind, std::uint8_t Payload = 0>
bool open_dialog(App& app, const TargetPages&) {
    // This only records the request; the dialog is drawn later by the prompt pass. There is one
    // slot, so a newer request replaces an older one.
    app.requests.dialog = DialogKind{Kind, Payload};
    return true;
}

// Turns a function that takes an AccessibilityScope into a handler. The function is a template
// argument, so each use is a plain function that fits in kHandlers.
template <void (*Operation)(const AccessibilityScope&)>
bool checker_command(App& app, const TargetPages&) {
    Operation(accessibility_scope(app));
    return true;
}

// Counts from 0, and is also 0 when no document is active, so the result alone doesn't prove that
// a page exists.
std::uint64_t current_page(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab ? tab->view.current_page : 0;
}

// False without an active session, so callers then go on as for an unrestricted document.
bool restricted(App& app) {
    const engine::Session* session = active_session(app.documents);
    return session && engine::has_permission_restrictions(*session);
}

// ---- Redaction ----

bool mark_redaction(App& app, const TargetPages&) {
    // The tool and its pane are switched on before any check, so the command works as a tool
    // choice even without a document or a text selection. Text already selected is marked at once
    // as well.
    app.workspace.page_tool = PageTool::Redact;
    open_tools_pane(area_scope(app), "redact");
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || !active_session(app.documents)) return true;
    auto selection = selection_quads(*tab, tab->pages);
    if (!selection) return true;
    // The selection is cleared before the edit is tried, so it is gone even when the edit is
    // refused.
    tab->view.text_selection.reset();
    apply_edit(edit_scope(app),
               redaction_overlay_text(app.current_redact_props, selection->first,
                                      std::move(selection->second), app.comment_tools.author));
    return true;
}

// Prepares the page range, then opens the dialog. Without an active tab the range of the last use
// stays as it was.
bool redact_pages(App& app, const TargetPages&) {
    if (const DocumentTab* tab = active_document_tab(app.documents)) {
        const engine::Session* session = active_session(app.documents);
        RedactDialogs& state = app.redact;
        // The dialog counts pages from 1, the view from 0. On the third of ten pages current_page
        // is 2, so the range starts as 3 to 10.
        state.redact_pages_from = tab->view.current_page + 1;
        // Never below 1, even for a tab whose page list is empty or whose session is missing.
        state.redact_pages_to = session ? std::max<std::uint64_t>(tab->pages.size(), 1) : 1;
        state.redact_pages_current_only = true;
    }
    app.requests.dialog = DialogKind{Dialog::RedactPages, 0};
    return true;
}

// Results, hits and the marked flag of an earlier search are dropped first, so the dialog doesn't
// open on matches from before.
bool redact_search(App& app, const TargetPages&) {
    app.redact.redact_search_result.reset();
    app.redact.hits.reset();
    app.redact.marked_any = false;
    app.requests.dialog = DialogKind{Dialog::RedactSearch, 0};
    return true;
}

bool redact_properties(App& app, const TargetPages&) {
    // The copy must be taken before the dialog opens, while the properties are still as they were.
    // Each opening overwrites the last copy.
    app.redact_props_backup = app.current_redact_props;
    app.requests.dialog = DialogKind{Dialog::RedactProps, 0};
    return true;
}

bool redact_apply(App& app, const TargetPages&) {
    const engine::Session* session = active_session(app.documents);
    // A missing session and a document without marks end in the same notice; the dialog opens only
    // when there is at least one mark.
    if (session && engine::count_redaction_marks(*session) > 0) {
        app.requests.dialog = DialogKind{Dialog::RedactApply, 0};
    } else {
        set_status_message(app.notice, "There are no redaction marks to apply", {});
    }
    return true;
}

bool redact_clear(App& app, const TargetPages&) {
    // Goes through apply_edit without asking first. The result isn't looked at: the handler
    // reports the command as handled either way.
    apply_edit(edit_scope(app), engine::edits::RemoveRedactionMarks{});
    return true;
}

// ---- Protection and signing ----

bool protect_password(App& app, const TargetPages&) {
    // A restricted document needs its permissions password first. The id passed along is this
    // handler's own key in kHandlers, so the two must change together.
    if (restricted(app)) {
        ask_permissions_password(app.documents, app.requests, "protect.password");
        return true;
    }
    // A fresh state, so nothing entered at an earlier opening is carried over.
    app.dialogs.tool_dialogs.protect = ProtectDialogState{};
    app.requests.dialog = DialogKind{Dialog::Protect, 0};
    return true;
}

bool protect_remove(App& app, const TargetPages&) {
    if (restricted(app)) {
        ask_permissions_password(app.documents, app.requests, "protect.remove");
        return true;
    }
    // The notice appears only if the edit was applied, since it promises a change at the next
    // save.
    if (apply_edit(edit_scope(app), engine::edits::RemoveSecurity{})) {
        set_status_message(app.notice, "Security will be removed when you save", {});
    }
    return true;
}

bool protect_unlock(App& app, const TargetPages&) {
    // No command is named here, because unlocking is the whole task.
    ask_permissions_password(app.documents, app.requests, std::nullopt);
    return true;
}

bool remove_hidden(App& app, const TargetPages&) {
    scan_hidden_information(app.documents, app.dialogs, app.requests, app.gui_context);
    return true;
}

template <bool Certify>
bool sign_tool(App& app, const TargetPages&) {
    // Both signing commands share one tool kind; the second value tells them apart, 1 for
    // certifying and 0 for plain signing.
    app.workspace.page_tool =
        PageTool{PageToolKind::Sign, Certify ? std::uint8_t{1} : std::uint8_t{0}, 0};
    set_status_message(app.notice, "Drag to draw the area where the signature should appear.", {});
    return true;
}

bool certify_invisible(App& app, const TargetPages&) {
    // Starts at once on the current page, with no area drawn first, unlike sign_tool.
    start_signing(app.sign, area_scope(app), current_page(app), {}, std::nullopt, true);
    return true;
}

bool validate(App& app, const TargetPages&) {
    // A check still running after an open validates with this same trust
    // list; the interface does not wait for it.
    const bool checked = std::ranges::all_of(app.documents.engine.sessions,
                                             [](const auto& s) { return s.signatures.ready(); });
    if (checked)
        apply_trusted_certificates(trust_scope(app), *app.documents.engine.trusted_certificates);
    show_side_panel(app.workspace, kSignaturesPanel);
    return true;
}

// ---- Recognition, accessibility and other tools ----

bool recognize_batch(App& app, const TargetPages&) {
    pick_files_for_purpose(app.transfers, app.notice, app.gui_context, app.documents,
                           static_cast<std::uint8_t>(FilePickPurpose::RecognizeFiles), true);
    return true;
}

bool enhance_camera(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::EnhanceCamera;
    DocumentTab* tab = active_document_tab(app.documents);
    // The page index is compared with the list before it is used; for an empty list 0 < 0 fails
    // and no corners are touched.
    if (tab && active_session(app.documents) && tab->view.current_page < tab->pages.size()) {
        const std::uint64_t current = tab->view.current_page;
        const PageInfo& page = tab->pages[current];
        // Unplaced corners are set 5 % inside the page by the tool itself.
        CameraCorners& handles = tab->page_tools.camera_corners;
        // Reset first, so that corners from another page don't remain when detection finds
        // nothing.
        handles = CameraCorners{CameraCorners::Unplaced, 0, current, {}};
        if (const auto corners =
                engine::detect_camera_corners(app.documents.engine, tab->document_id, current)) {
            CornerPoints found;
            for (std::size_t i = 0; i < found.size(); ++i)
                found[i] = {static_cast<float>((*corners)[i].x),
                            static_cast<float>((*corners)[i].y)};
            // The detected points are converted with the page's own width and height as the target
            // size, so they come out at page scale, independent of the zoom.
            const CornerPoints in_page =
                camera_corners_to_view(found, page, page.width, page.height);
            // The phase leaves Unplaced only when detected corners are stored; otherwise the tool
            // would set its own.
            handles.phase = CameraCorners::Idle;
            for (std::size_t i = 0; i < in_page.size(); ++i)
                handles.corners[i] = {in_page[i][0], in_page[i][1]};
        }
    }
    // Shown even when no page was available, as the tool itself is on by then.
    set_status_message(app.notice,
                       "Drag the corners onto the document's edges, then choose Enhance page.", {});
    return true;
}

bool accessibility_check(App& app, const TargetPages&) {
    // The user's choice decides whether the options come first or the check runs directly.
    if (app.panels.accessibility.choices.checker_show_options) {
        app.requests.dialog = DialogKind{Dialog::AccessibilityOptions, 0};
    } else {
        run_accessibility_check(accessibility_scope(app));
    }
    return true;
}

bool autotag(App& app, const TargetPages&) {
    // The panel is brought up only when tagging was applied; a refused edit leaves the panels
    // alone.
    if (apply_edit(edit_scope(app), engine::edits::AutoTagText{}))
        show_side_panel(app.workspace, kTagsPanel);
    return true;
}

bool alt_text(App& app, const TargetPages&) {
    add_alternate_text(app.documents, app.dialogs.property_dialogs, app.requests);
    return true;
}

bool tag_form_fields(App& app, const TargetPages&) {
    tag_form_fields_command(edit_scope(app));
    return true;
}

bool tags(App& app, const TargetPages&) {
    show_side_panel(app.workspace, kTagsPanel);
    return true;
}

bool document_scripts(App& app, const TargetPages&) {
    // Both fields are emptied, so the dialog starts without the script last worked on.
    app.dialogs.tool_dialogs.document_js.name.clear();
    app.dialogs.tool_dialogs.document_js.source.clear();
    app.requests.dialog = DialogKind{Dialog::DocumentJs, 0};
    return true;
}

bool pdfa(App& app, const TargetPages&) {
    // Findings of an earlier run are forgotten before the dialog opens, as they may belong to
    // another document or state.
    forget_pdfa_findings(app.dialogs.tool_dialogs.pdfa);
    app.requests.dialog = DialogKind{Dialog::PdfA, 0};
    return true;
}

// The wizard opens on its list, with `preset` chosen when given.
bool open_action_wizard(App& app, std::optional<std::string_view> preset) {
    // The type of the first argument selects the overload for the wizard's own state, so this is
    // no recursion.
    open_action_wizard(app.action_wizard, preset);
    app.requests.dialog = DialogKind{Dialog::ActionWizard, 0};
    return true;
}

bool action_wizard(App& app, const TargetPages&) { return open_action_wizard(app, std::nullopt); }

bool distribution(App& app, const TargetPages&) {
    return open_action_wizard(app, "Prepare for Distribution");
}

bool optimize_scans(App& app, const TargetPages&) {
    return open_action_wizard(app, "Optimize Scanned Documents");
}

// Maps command ids to handlers. Commands that only open a dialog or call one checker operation use
// the templates above; the rest have their own function. Every handler returns true, even when its
// edit was refused or there was nothing to do.
constexpr auto kHandlers = std::to_array<Handler>({
    {"redact.mark", mark_redaction},
    {"redact.pages", redact_pages},
    {"redact.search", redact_search},
    {"redact.properties", redact_properties},
    {"redact.apply", redact_apply},
    {"redact.clear", redact_clear},
    {"redact.sanitize", open_dialog<Dialog::Sanitize>},
    {"protect.remove_hidden", remove_hidden},
    {"protect.password", protect_password},
    {"protect.remove", protect_remove},
    {"protect.unlock", protect_unlock},
    {"sign.digital", sign_tool<false>},
    {"sign.certify", sign_tool<true>},
    {"sign.certify_invisible", certify_invisible},
    {"sign.validate", validate},
    {"ocr.recognize", open_dialog<Dialog::RecognizeText>},
    {"ocr.recognize_batch", recognize_batch},
    {"ocr.enhance_camera", enhance_camera},
    {"a11y.check", accessibility_check},
    {"a11y.find_untagged", checker_command<find_untagged_content>},
    {"a11y.autotag", autotag},
    {"a11y.report", checker_command<open_accessibility_report>},
    {"a11y.reading_options", open_dialog<Dialog::Properties, 4>},
    {"a11y.alt_text", alt_text},
    {"a11y.autotag_fields", tag_form_fields},
    {"a11y.tags", tags},
    {"tools.js_console", open_dialog<Dialog::JsConsole>},
    {"tools.document_js", document_scripts},
    {"standards.pdfa", pdfa},
    {"doc.compare", open_dialog<Dialog::CompareFiles>},
    {"actions.wizard", action_wizard},
    {"actions.distribution", distribution},
    {"actions.optimize_scans", optimize_scans},
});

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Handler> protect_tool_handlers() { return kHandlers; }

}  // namespace ts::ui
