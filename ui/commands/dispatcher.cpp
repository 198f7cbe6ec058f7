/*
 * Turns a command id into a refusal notice, a file dialog or a handler call. run_command looks the
 * id up, asks can_run_command, and then either puts the text from refusal in the notice or passes
 * the target pages to run_handler. explain_command sits in front of that path for launchers and
 * goes on through invoke_command, so faults are caught there. The checks read the active document
 * tab and its engine session, except that undo and redo use the combine stacks while the Combine
 * tool is selected.
 */
#include "ui/commands/dispatcher.hpp"

#include <algorithm>

#include "ui/app/app.hpp"
#include "ui/app/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/commands/catalog_lookup.hpp"
#include "ui/commands/command_table.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/commands/session_queries.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/i18n/labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/standins/command_services.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

std::optional<engine::DocumentId> active_document_id(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab ? std::optional(tab->document_id) : std::nullopt;
}

// An active document tab wins: both combine flags can be set and this is still false while such a
// tab exists.
bool combine_tool_selected(const App& app) {
    return !active_document_tab(app.documents) && app.documents.combine_tab_open &&
           app.documents.combine_tab_selected;
}

// A selection counts only when its page's text is cached and the selection yields at least one
// character. A page whose text is absent from the cache, or held there as null, therefore reads as
// nothing selected.
bool tab_has_selected_text(const DocumentTab& tab) {
    if (!tab.view.text_selection) return false;
    const auto text = tab.caches.page_texts.find(tab.view.text_selection->page);
    if (text == tab.caches.page_texts.end() || !text->second) return false;
    const auto selected = selection_text(*tab.view.text_selection, *text->second);
    return selected && !selected->empty();
}

// Undo and redo are left out because the Combine tool can serve them with no document open.
// explain_command relies on this to keep them away from its file dialog.
bool needs_document(Requirement requirement) {
    return requirement != Requirement::Always && requirement != Requirement::CanUndo &&
           requirement != Requirement::CanRedo;
}

// Expects an active document tab; refusal deals with the case of none. Requirements that leave the
// switch through break fall back to the general text at the end.
std::string refusal_with_tab(App& app, Requirement requirement) {
    switch (requirement) {
        case Requirement::PageChanges:
        case Requirement::ContentChanges:
        case Requirement::Annotate:
            return std::string(tr("The document's security settings don't allow this change"));
        case Requirement::CopyContent:
            return copy_refused_text();
        case Requirement::FillForms:
            return std::string(tr("This document has no form fields you can fill in"));
        case Requirement::CommentsPresent:
            return std::string(tr("This document has no comments to flatten"));
        case Requirement::FormFieldsPresent:
            return std::string(tr("This document has no form fields to flatten"));
        case Requirement::RedactionMarksPresent:
            return std::string(
                tr("There are no redaction marks (mark text, areas or pages first)"));
        case Requirement::HeaderFooterPresent:
        case Requirement::WatermarkPresent:
        case Requirement::BackgroundPresent: {
            static constexpr std::string_view kKinds[] = {"header or footer", "watermark",
                                                          "background"};
            const std::string_view kind = kKinds[static_cast<std::size_t>(requirement)];
            return fill_placeholders(tr("This document has no {kind} to change"),
                                     {{"kind", tr(kind)}});
        }
        // The session decides between two reasons: one without an editable document, or with a
        // password recorded, is reported as read-only by name, and one with full permissions is
        // told that it has no password protection.
        case Requirement::Protect:
        case Requirement::Encrypted: {
            const engine::Session* session = active_session(app);
            if (session && !session_has_full_permissions(*session)) {
                return fill_placeholders(tr("{name} is read-only"), {{"name", session->file_name}});
            }
            return std::string(tr("This document isn't password-protected"));
        }
        case Requirement::Restricted:
            return std::string(tr("This document has no restrictions to lift"));
        case Requirement::CanUndo:
            return std::string(tr("Nothing to undo"));
        case Requirement::CanRedo:
            return std::string(tr("Nothing to redo"));
        case Requirement::TwoPageView:
            return std::string(tr("Switch to two-page view first to show the cover page"));
        case Requirement::Always:
        case Requirement::Document:
            break;
    }
    return std::string(tr("Open a document first"));
}

// Undo and redo are answered before the tab check. With the Combine tool selected and its undo
// stack empty, the user reads "Nothing to undo" instead of being told to open a document.
std::string refusal(App& app, Requirement requirement) {
    if (requirement == Requirement::CanUndo) return std::string(tr("Nothing to undo"));
    if (requirement == Requirement::CanRedo) return std::string(tr("Nothing to redo"));
    if (!active_document_tab(app.documents)) return std::string(tr("Open a document first"));
    return refusal_with_tab(app, requirement);
}

std::string without_trailing_ellipsis(std::string text) {
    // The ellipsis takes several bytes in UTF-8, so its whole length is cut at once. "Open…" is 7
    // bytes and loses 3, which leaves "Open"; a label without the ellipsis stays as it is.
    static constexpr std::string_view kEllipsis = "…";
    while (text.ends_with(kEllipsis)) text.resize(text.size() - kEllipsis.size());
    return text;
}

// Only starts the dialog; the command itself is left to the follow-up handed over with the
// request. That follow-up gets its own string copy of the id because the pick can arrive after
// this function has returned.
void ask_for_file_then_run(App& app, const CommandEntry& entry) {
    app.requests.open_requested = true;
    FileDialogOptions options;
    options.filters = open_dialog_filters();
    options.title = without_trailing_ellipsis(tr_command_label(entry.id, entry.label));
    start_file_dialog(app.transfers, app.notice, app.gui_context,
                      {FileDialogKind::OpenFile, std::move(options)}, {},
                      open_picked_file_then_run(std::string(entry.id)));
}

}  // namespace

// Null both when no document tab is active and when session_of finds nothing for the tab, so
// callers must test the result.
engine::Session* active_session(App& app) {
    DocumentTab* tab = active_document_tab(app.documents);
    return tab ? session_of(app, tab->document_id) : nullptr;
}

bool can_run_command(const App& app, const CommandEntry& entry) {
    // This must come before requirement_met, which refuses undo and redo without a document
    // session and would block them for the Combine tool. Commands with other requirements fall
    // through to the ordinary checks.
    if (combine_tool_selected(app)) {
        if (entry.requirement == Requirement::CanUndo) return !app.combine.undo_stack.empty();
        if (entry.requirement == Requirement::CanRedo) return !app.combine.redo_stack.empty();
    }
    if (!requirement_met(entry, app.documents.engine, active_document_id(app))) return false;
    const DocumentTab* tab = active_document_tab(app.documents);
    // requirement_met passes Copy without looking at what is selected, so that is tested here.
    // Text, a selected image or an image inside the area selection is enough, but never in the
    // page grid.
    if (entry.id == "edit.copy")
        return tab && !tab->page_grid &&
               (tab_has_selected_text(*tab) || tab->image_selection.mode == ImageMode::Selected ||
                tab->frame.area.selected_image);
    // requirement_met accepts this requirement for any open session; whether the tab really shows
    // two pages is known only to the view.
    if (entry.requirement == Requirement::TwoPageView) return tab && tab->view.two_up;
    // Matches the empty-list test in step_view_history, so the command is refused when there is no
    // view to step to.
    if (entry.id == "view.next_view") return tab && !tab->view.forward_history.empty();
    if (entry.id == "view.previous_view") return tab && !tab->view.back_history.empty();
    return true;
}

// Empty without an active document tab, which handlers must expect for commands that run with
// nothing open.
std::vector<std::uint64_t> target_pages(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab ? selected_or_current_pages(*tab) : std::vector<std::uint64_t>{};
}

bool run_command(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (!entry) return false;
    if (!can_run_command(app, *entry)) {
        set_notice_text(app.notice, refusal(app, entry->requirement));
        return false;
    }
    // The pages are collected into a separate list before the handler starts, so a handler that
    // changes the selection still works on the pages chosen at the time of the call.
    const std::vector<std::uint64_t> pages = target_pages(app);
    return run_handler(app, entry->id, pages);
}

void explain_command(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (!entry) {
        set_status_message(app.notice, "`{command}` {when}",
                           {{"command", id}, {"when", catalog_availability_text(id)}});
        return;
    }
    const bool document_needed = needs_document(entry->requirement);
    // A command that the catalog lacks skips the file dialog and goes straight to invoke_command,
    // where the usual refusal applies.
    if (!catalog_has_command(*entry)) {
        invoke_command(app, entry->id);
        return;
    }
    // Undo with nothing open does not get here, since needs_document is false for it; it goes on
    // to invoke_command and ends in the "Nothing to undo" notice.
    if (document_needed && !active_document_tab(app.documents) && !can_run_command(app, *entry)) {
        ask_for_file_then_run(app, *entry);
        return;
    }
    invoke_command(app, entry->id);
}

// Does nothing unless the active tab has a session. The request keeps the document id, so it stays
// tied to this document if another tab becomes active, and it replaces a request that was already
// waiting.
void ask_permissions_password(App& app, std::optional<std::string> then_run) {
    const DocumentTab* tab = active_document_tab(app.documents);
    const engine::Session* session = active_session(app);
    if (!tab || !session) return;
    app.requests.permissions_request = PermissionsRequest{
        session->file_name, {}, std::nullopt, tab->document_id, std::move(then_run)};
}

// Kept as a function of its own so that refusal_with_tab and callers outside this namespace block
// show the same wording.
std::string copy_refused_text() {
    return std::string(tr("The document's security settings don't allow copying text and images"));
}

}  // namespace ts::ui
